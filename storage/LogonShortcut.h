#pragma once

#include <QString>

// The autostart entry "ネモリアの起動.desktop", which makes the desktop run the logon starter
// work/startup at login. It exists exactly while stored alarms exist. Every failure is silent:
// the program goes on without the entry.

QString LogonShortcutPath();

// Writes the entry for the program folder that is the current directory, replacing any entry of that
// name. The caller has checked that the logon starter exists.
void CreateLogonShortcut();

// Deletes the entry if there is one.
void DeleteLogonShortcut();

// The text of the entry for a work folder given as an absolute path.
QString LogonShortcutText(const QString& workFolder);
