#pragma once

#include <QString>
#include <QStringList>

// Extracts the entries called names from the root of a ZIP archive into folder, which must not exist
// yet and is created. Every other entry is skipped unread: its name never becomes a path. A listed
// entry that is missing is skipped too (the caller finds its file missing). Untrusted input: a listed
// entry that is a symbolic link or encrypted, an archive of too many entries or a listed entry beyond
// the size caps is refused; every extracted entry is read to its end so that its checksum is verified.
// Throws Exception whose message names the archive as shownName and the entry.
void UnpackSoundPack(const QString& zipPath, const QString& shownName, const QString& folder, const QStringList& names);

// At most this many entries in the archive, this many bytes in one extracted entry and in all together.
// A level sound of the built-in kind is 94 KB; 16 MiB holds about 87 s of 48 kHz 16-bit stereo.
inline constexpr int kMaxPackEntries = 256;
inline constexpr qint64 kMaxPackEntryBytes = 16LL * 1024 * 1024;
inline constexpr qint64 kMaxPackTotalBytes = 64LL * 1024 * 1024;
