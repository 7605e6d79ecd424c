#pragma once

#include <QString>

// Unpacks every entry of a ZIP archive into folder (created as needed, existing files overwritten).
// Untrusted input: an entry whose name would leave the folder (absolute, "..", backslashes), a
// symbolic link, an encrypted entry, or an archive beyond the caps is refused; every entry is read to
// its end so that its checksum is verified. Throws Exception naming the archive and the entry.
void UnpackSoundPack(const QString& zipPath, const QString& folder);

// At most this many entries, this many bytes in one entry and in all entries together. A level sound
// of the built-in kind is 94 KB; 16 MiB holds about 87 s of 48 kHz 16-bit stereo.
inline constexpr int kMaxPackEntries = 256;
inline constexpr qint64 kMaxPackEntryBytes = 16LL * 1024 * 1024;
inline constexpr qint64 kMaxPackTotalBytes = 64LL * 1024 * 1024;
