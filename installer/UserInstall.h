#pragma once

#include <QString>
#include <QStringList>

// Installs the program folder for the current user, as a desktop program, and removes it again.
// Everything goes under the user's data folder ($XDG_DATA_HOME, ~/.local/share when unset): the
// program folder in nemoria/, a launcher in applications/, the icon in the hicolor theme. No root.
namespace UserInstall {

struct Paths {
    QString ProgramFolder;
    QString Launcher;
    QString Icon;
};

// Where the installation goes for the current environment.
Paths InstalledPaths();

// The files of the work folder that belong to the user: an upgrade never replaces them, and only a
// purge removes them.
QStringList UserDataFiles();

// The launcher's text for the installed program at an absolute path.
QString LauncherText(const QString& program);

// Whether a copy of the program runs for this user, asked of its single-instance guard.
bool ProgramIsRunning();

// Copies the built program folder in, replacing the program's own files and keeping the user's data,
// and writes the launcher and the icon. Throws Exception with a message for the user on failure.
void Install(const QString& builtFolder, const QString& iconFile);

// A system-wide install (a package) keeps the program's own model, in which every path is relative to
// the program's folder and the data lives in its work folder: each user gets a program folder of their
// own, at the same place as Install makes it, copied from the system's (read-only) one at their first
// start and brought up to date after the package was upgraded (the program's own files replaced, the
// user's data kept); the system's launcher and icon serve every user. Returns the user's program.
// Does nothing to a folder whose program runs. Throws Exception on failure.
QString PrepareUsersProgramFolder(const QString& systemFolder);

// Removes the launcher, the icon, the autostart entry of the installed program and the program's
// files; the user's data files stay unless purge. Throws Exception on failure.
void Uninstall(bool purge);

} // namespace UserInstall
