#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Text files of the program: UTF-8, CR LF after every line, always rewritten whole.

// Reads the whole file (only a regular file, see RequireRegularFile); a UTF-8 byte-order mark is skipped, and CR, LF
// and CR LF all end a line. A final line break adds no empty line. Throws Exception when the file cannot be read, and,
// naming the line, when it is not valid UTF-8.
QStringList ReadTextFileLines(const QString& path);

// The lines of a file's bytes by the rule of ReadTextFileLines; path only names the file in an error.
QStringList DecodeTextLines(QByteArray bytes, const QString& path);

// The first line of a file by the rule of ReadTextFileLines, read from at most its first maxBytes
// bytes: what follows them is never read; empty for an empty file. Null when the first line does not
// end within those bytes (such a line is longer than any the caller looks for). Throws as
// ReadTextFileLines.
std::optional<QString> ReadFirstTextLine(const QString& path, qint64 maxBytes);

// Reads a text file whose encoding its byte-order mark tells: UTF-8 or UTF-16 (either byte order),
// and UTF-8, the system's encoding here, without one. Lines as ReadTextFileLines, nothing trimmed.
// Throws Exception when the file cannot be read, and when it is longer than maxBytes, of which no
// more than one byte past them is read.
QStringList ReadTextFileLinesAnyEncoding(const QString& path, qint64 maxBytes);

// Splits text into lines by the rule of ReadTextFileLines.
QStringList SplitTextLines(const QString& text);

// Replaces the file atomically with the lines, each followed by CR LF, UTF-8 without a
// byte-order mark; no lines give an empty file. Throws Exception when the file cannot be written.
// See AtomicFile.h: a crash or a power loss leaves the old content or the new, never a torn file.
void WriteTextFileLines(const QString& path, const QStringList& lines);

// Removes what a replacement of the file left when the process was killed while writing: the
// program's own temporary file beside it (AtomicFile.h), and nothing else, however it is named.
void RemoveLeftoverTemporaryFiles(const QString& path);

// Replaces the file atomically with the bytes, as WriteTextFileLines does. A write that fails (a full
// disk, a size limit) throws Exception and leaves the old file untouched.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Replaces target atomically (as WriteFileAtomically) with a copy of source, with source's permissions.
// Throws Exception when either cannot be read or written; target is then untouched.
void CopyFileAtomically(const QString& source, const QString& target);

// Throws Exception naming the file unless it is a regular file (or a link to one): a named pipe or a
// device in place of a work file would block its open, and with it the program, for good.
void RequireRegularFile(const QString& path);

// The system's text for an errno value, in the user's language where the system has it.
QString SystemErrorText(int error);
