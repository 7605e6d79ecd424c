#include "storage/LogonShortcut.h"

#include "platform/AutostartFolder.h"
#include "platform/Exception.h"
#include "platform/TextFile.h"
#include "storage/WorkFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A value of the string type of a desktop entry: backslash and control characters escaped.
QString EscapeString(const QString& value) {
    QString out;
    for (const QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    if (out.startsWith(u' '))
        out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

// One argument of the Exec key: always double-quoted, with the characters that keep a meaning inside
// the quotes escaped, and "%" doubled so that it is no field code; then escaped as a string value.
QString ExecArgument(const QString& argument) {
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'%', QStringLiteral("%%"));
    return EscapeString(u'"' + quoted + u'"');
}

} // namespace

QString LogonShortcutPath() {
    const QString folder = AutostartFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/ネモリアの起動.desktop");
}

QString LogonShortcutText(const QString& workFolder) {
    const QString starter = workFolder + u'/' + QFileInfo(WorkFiles::LogonStarter()).fileName();
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=ネモリアの起動\n"
                          "Exec=%1\n"
                          "Path=%2\n"
                          "TryExec=%3\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(ExecArgument(starter), EscapeString(workFolder), EscapeString(starter));
}

void CreateLogonShortcut() {
    const QString path = LogonShortcutPath();
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).path()))
        return;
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
