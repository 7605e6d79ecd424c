#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// Writes a ZIP archive for a test: each entry stored or deflated, optionally as a symbolic link.
struct ZipEntry {
    QString Name;
    QByteArray Bytes;
    bool Deflate = true;
    bool SymbolicLink = false;
};

bool WriteZip(const QString& path, const std::vector<ZipEntry>& entries);
