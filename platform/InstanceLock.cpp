#include "platform/InstanceLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder under /tmp is only trusted when it is a real folder (not a link) that this user owns
// and nobody else may enter: otherwise another user could hold or replace the lock file.
bool IsPrivateFolder(const QByteArray& path) {
    struct stat st {};
    return lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

QString LockFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime))
        return runtime;
    const QByteArray fallback = "/tmp/nemoria-" + QByteArray::number(getuid());
    if (mkdir(fallback.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return IsPrivateFolder(fallback) ? QString::fromLocal8Bit(fallback) : QString();
}

} // namespace

InstanceLock::InstanceLock(QString name) : FName(std::move(name)) {}

InstanceLock::~InstanceLock() {
    Release();
}

InstanceLock::Result InstanceLock::Acquire() {
    const QString folder = LockFolder();
    if (folder.isEmpty())
        return Result::Failed;
    const QByteArray path = QFile::encodeName(folder + u'/' + FName + QStringLiteral(".lock"));
    FFd = open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (FFd < 0)
        return Result::Failed;
    if (flock(FFd, LOCK_EX | LOCK_NB) == 0)
        return Result::Acquired;
    const bool held = errno == EWOULDBLOCK;
    Release();
    return held ? Result::AlreadyRunning : Result::Failed;
}

void InstanceLock::Release() {
    if (FFd >= 0) {
        close(FFd);
        FFd = -1;
    }
}
