/*
 * Holds a folder through an open descriptor that carries the flock; FFd is -1 whenever none is
 * open.
 */
#include "platform/FolderLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FolderLock::~FolderLock() {
    Release();
}

bool FolderLock::Acquire(const QString& folder) {
    // An earlier lock goes first, so a failed Acquire leaves none held.
    Release();
    FFd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FFd < 0)
        return false;
    if (flock(FFd, LOCK_EX | LOCK_NB) == 0)
        return true;
    Release();
    return false;
}

void FolderLock::Release() {
    if (FFd >= 0) {
        close(FFd);
        FFd = -1;
    }
}
