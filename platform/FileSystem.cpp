#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

bool RemoveWithoutFollowing(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (lstat(native.constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return unlink(native.constData()) == 0;
    // QDir removes the entries of a real folder without entering the links among them.
    return QDir(path).removeRecursively();
}
