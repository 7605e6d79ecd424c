#pragma once

#include <QString>

// Values of freedesktop desktop entries (launchers, autostart entries).

// A value of the string type: backslash, control characters and a leading space escaped.
QString DesktopEntryString(const QString& value);

// One argument of the Exec key, safe for any path (spaces, quotes, "$", "%", Japanese): always
// double-quoted, with the characters that keep a meaning inside the quotes escaped and "%" doubled so
// that it is no field code, then escaped as a string value.
QString DesktopExecArgument(const QString& argument);
