#pragma once

#include <QString>

// Removes whatever stands at path without ever following a symbolic link: a link or a file is
// unlinked, a real folder is removed with its contents (links inside it are unlinked, never entered).
// Returns true when nothing is left at path.
bool RemoveWithoutFollowing(const QString& path);
