/*
 * Writes and deletes a desktop entry in the user's autostart folder. Both operations take the path
 * from LogonShortcutPath, whose empty result means there is no such folder and makes them do
 * nothing. LogonShortcutText builds the content without touching the disk.
 */
#include "storage/LogonShortcut.h"

#include "platform/AutostartFolder.h"
#include "platform/DesktopEntry.h"
#include "platform/Exception.h"
#include "platform/TextFile.h"
#include "storage/WorkFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString LogonShortcutPath() {
    const QString folder = AutostartFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/ネモリアの起動.desktop");
}

QString LogonShortcutText(const QString& workFolder) {
    const QString starter = workFolder + u'/' + QFileInfo(WorkFiles::LogonStarter()).fileName();
    // Exec has quoting rules of its own, hence its separate helper. The three values go into one
    // arg() call, which replaces them in a single pass: a %2 inside a folder name stays as it is.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=ネモリアの起動\n"
                          "Comment=ログオン時にネモリアを起動し、保存されたアラームを動かします\n"
                          "Icon=nemoria\n"
                          "Exec=%1\n"
                          "Path=%2\n"
                          "TryExec=%3\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(DesktopExecArgument(starter), DesktopEntryString(workFolder), DesktopEntryString(starter));
}

void CreateLogonShortcut() {
    const QString path = LogonShortcutPath();
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).path()))
        return;
    // The path must be absolute, since the desktop does not start the entry from the program's
    // folder.
    const QByteArray text = LogonShortcutText(QDir::current().absoluteFilePath(WorkFiles::WorkFolder())).toUtf8();
    try {
        WriteFileAtomically(path, text);
    } catch (const Exception&) {
        // Making the entry fails silently: the alarms still ring while the program runs.
    }
}

void DeleteLogonShortcut() {
    const QString path = LogonShortcutPath();
    if (!path.isEmpty())
        QFile::remove(path);
}
