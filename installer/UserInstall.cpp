#include "installer/UserInstall.h"

#include "platform/DesktopEntry.h"
#include "platform/Exception.h"
#include "platform/InstanceLock.h"
#include "platform/ProductName.h"
#include "platform/TextFile.h"
#include "resources/Version.h"
#include "storage/LogonShortcut.h"
#include "storage/WorkFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace UserInstall {

namespace {

QString DataHome() {
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (!data.isEmpty() && QDir::isAbsolutePath(data))
        return data;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

[[noreturn]] void Fail(const QString& what, const QString& path) {
    throw Exception(QStringLiteral("%1: %2").arg(what, path));
}

void MakeFolder(const QString& path) {
    if (!QDir().mkpath(path))
        Fail(QStringLiteral("フォルダーを作成できません"), path);
}

// Replaces target by a copy of source with its permissions, as the program replaces its own files
// (synced, renamed, the folder synced): a failure or a power loss leaves the old file or the new one,
// never an empty program.
void CopyOver(const QString& source, const QString& target) {
    MakeFolder(QFileInfo(target).path());
    CopyFileAtomically(source, target);
}

// Runs a desktop's cache tool where it exists; its absence or failure changes nothing that matters.
void RunIfPresent(const QString& tool, const QStringList& arguments) {
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(tool, arguments);
    process.waitForFinished();
}

void RefreshDesktopCaches(const Paths& paths) {
    // A launchers' folder an earlier uninstall removed has no cache to refresh (the tool would warn).
    if (const QString launchers = QFileInfo(paths.Launcher).path(); QFileInfo(launchers).isDir())
        RunIfPresent(QStringLiteral("update-desktop-database"), {launchers});
    const QString theme = DataHome() + QStringLiteral("/icons/hicolor");
    if (QFile::exists(theme + QStringLiteral("/index.theme")))
        RunIfPresent(QStringLiteral("gtk-update-icon-cache"), {QStringLiteral("-q"), QStringLiteral("-t"), theme});
}

void RefuseWhileRunning() {
    if (ProgramIsRunning())
        throw Exception(QStringLiteral("ネモリアが起動中です。メニューの「ファイル」→「アプリケーションの終了」"
                                       "（またはトレイアイコンのメニューの「アプリケーションの終了」）で終了してから、"
                                       "もう一度実行してください。"));
}

bool IsUserData(const QString& relative) {
    return UserDataFiles().contains(relative);
}

void RemoveFile(const QString& path) {
    if (QFileInfo(path).isFile() || QFileInfo(path).isSymLink())
        if (!QFile::remove(path))
            Fail(QStringLiteral("ファイルを削除できません"), path);
}

} // namespace

Paths InstalledPaths() {
    const QString data = DataHome();
    return {data + QStringLiteral("/nemoria"),
            data + QStringLiteral("/applications/%1.desktop").arg(QLatin1StringView(kDesktopId)),
            data + QStringLiteral("/icons/hicolor/scalable/apps/nemoria.svg")};
}

QStringList UserDataFiles() {
    return {WorkFiles::AlarmList(), WorkFiles::LogonFlag(), WorkFiles::Links(), WorkFiles::SoundPack()};
}

QString LauncherText(const QString& program) {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.0\n"
                          "Name=ネモリア\n"
                          "GenericName=アラーム通知\n"
                          "Comment=時刻やタイマでアラームを鳴らし、通知文をお知らせします\n"
                          "Exec=%1\n"
                          "TryExec=%2\n"
                          "Icon=nemoria\n"
                          "Terminal=false\n"
                          "Categories=Utility;Clock;\n"
                          "Keywords=アラーム;タイマー;通知;目覚まし;リマインダー;時計;alarm;timer;notification;"
                          "reminder;clock;\n"
                          "StartupNotify=true\n"
                          "StartupWMClass=nemoria\n")
        .arg(DesktopExecArgument(program), DesktopEntryString(program));
}

bool ProgramIsRunning() {
    InstanceLock lock(QString::fromUtf16(kProductName));
    return lock.Acquire() == InstanceLock::Result::AlreadyRunning;
}

namespace {

// The program's own files from a program folder, replaced; the user's data copied only while missing.
void CopyProgramFolder(const QString& sourceFolder, const QString& targetFolder) {
    const QDir source(QFileInfo(sourceFolder).absoluteFilePath());
    if (!QFileInfo(source.filePath(QStringLiteral("nemoria"))).isExecutable())
        Fail(QStringLiteral("ビルドされたプログラムがありません"), source.filePath(QStringLiteral("nemoria")));
    QDirIterator files(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString relative = source.relativeFilePath(file);
        const QString target = targetFolder + u'/' + relative;
        // The user's data is copied in only while it is missing: an upgrade keeps the alarms.
        if (IsUserData(relative) && QFileInfo::exists(target))
            continue;
        CopyOver(file, target);
    }
}

bool SameContent(const QString& one, const QString& other) {
    QFile a(one), b(other);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    return a.readAll() == b.readAll();
}

} // namespace

QString PrepareUsersProgramFolder(const QString& systemFolder) {
    const Paths paths = InstalledPaths();
    const QString program = paths.ProgramFolder + QStringLiteral("/nemoria");
    // Up to date (the same program as the system's), or running: started as it is (a copy that runs
    // answers a second start itself).
    if (SameContent(systemFolder + QStringLiteral("/nemoria"), program) || ProgramIsRunning())
        return program;
    CopyProgramFolder(systemFolder, paths.ProgramFolder);
    return program;
}

namespace {

// Whether a desktop file starts the program at this path (whichever version wrote it).
bool Launches(const QString& desktopFile, const QString& program) {
    QFile file(desktopFile);
    return file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll())
                                                 .split(u'\n')
                                                 .contains(QStringLiteral("Exec=") + DesktopExecArgument(program));
}

// Versions before the desktop id named their launcher nemoria.desktop: left, the menu would show the
// program twice. Only a launcher of this install goes.
void RemoveEarlierLauncher(const Paths& paths) {
    const QString earlier = QFileInfo(paths.Launcher).path() + QStringLiteral("/nemoria.desktop");
    if (earlier != paths.Launcher && Launches(earlier, paths.ProgramFolder + QStringLiteral("/nemoria")))
        RemoveFile(earlier);
}

} // namespace

void Install(const QString& builtFolder, const QString& iconFile) {
    RefuseWhileRunning();
    const Paths paths = InstalledPaths();
    CopyProgramFolder(builtFolder, paths.ProgramFolder);
    MakeFolder(QFileInfo(paths.Launcher).path());
    WriteFileAtomically(paths.Launcher, LauncherText(paths.ProgramFolder + QStringLiteral("/nemoria")).toUtf8());
    RemoveEarlierLauncher(paths);
    CopyOver(iconFile, paths.Icon);
    RefreshDesktopCaches(paths);
}

// The folders that hold only what the install put there go with it: the icon's folders, and the
// launchers' folder when its menu cache (which the desktop's tool writes) describes nothing else.
void RemoveEmptyDesktopFolders(const Paths& paths) {
    const QDir launchers(QFileInfo(paths.Launcher).path());
    const QString cache = QStringLiteral("mimeinfo.cache");
    if (launchers.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System) ==
        QStringList{cache})
        QFile::remove(launchers.filePath(cache));
    QDir().rmdir(launchers.path());
    const QString icons = DataHome() + QStringLiteral("/icons");
    for (QString folder = QFileInfo(paths.Icon).path(); folder.startsWith(icons) && QDir().rmdir(folder);
         folder = QFileInfo(folder).path()) {
    }
}

void Uninstall(bool purge) {
    RefuseWhileRunning();
    const Paths paths = InstalledPaths();
    RemoveFile(paths.Launcher);
    RemoveEarlierLauncher(paths);
    RemoveFile(paths.Icon);
    // The autostart entry goes only when it starts the installed program's starter (whichever version
    // wrote it): another copy's stays.
    const QString entry = LogonShortcutPath();
    if (!entry.isEmpty() && Launches(entry, paths.ProgramFolder + QStringLiteral("/work/startup"))) {
        RemoveFile(entry);
        // The program made the autostart folder for its entry; left empty, it goes too.
        QDir().rmdir(QFileInfo(entry).path());
    }
    const QDir folder(paths.ProgramFolder);
    QDirIterator files(paths.ProgramFolder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (purge || !IsUserData(folder.relativeFilePath(path)))
            RemoveFile(path);
    }
    // Folders left empty go; a folder with the user's files stays.
    QDirIterator folders(paths.ProgramFolder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList emptied;
    while (folders.hasNext())
        emptied.prepend(folders.next());
    for (const QString& path : emptied << paths.ProgramFolder)
        QDir().rmdir(path);
    RefreshDesktopCaches(paths);
    RemoveEmptyDesktopFolders(paths);
}

} // namespace UserInstall
