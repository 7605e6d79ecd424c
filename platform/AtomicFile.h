#pragma once

// The program's one way of replacing a file, in plain POSIX so that the logon starter (which has no Qt)
// writes its flag exactly as the program writes its files: the bytes go to a temporary file beside the
// target, named after it with kTemporarySuffix, which is flushed to the disk and only then renamed over
// the target; the folder is flushed too. A crash or a power loss leaves the old content or the new,
// never a torn or empty file; a kill leaves at most the temporary file, which no user would name so,
// and which the next start removes (RemoveAtomicLeftover). The target keeps its permissions; a new file
// gets those the user's umask allows. A symbolic link in its place is kept: the file it names is
// replaced (beside it), and a link that names nothing is refused.

#include <cstddef>

inline constexpr char kTemporarySuffix[] = ".nemoria-tmp";

// 0 on success, else the errno of the step that failed; the target is then untouched and no temporary
// file is left.
// A mode given (not -1) is the one the new file gets, whatever the replaced one had (an installed
// program takes its source's).
int ReplaceFileAtomically(const char* path, const char* bytes, std::size_t size, int mode = -1);

// Removes the temporary file a killed replacement of path left, if it is a regular file (never a
// folder or a link of that name).
void RemoveAtomicLeftover(const char* path);
