#include "platform/InstanceLock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

sockaddr_un AbstractAddress(const QString& name, const QString& folder, socklen_t& length) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The abstract namespace: a leading NUL, no file that anything could delete. The user's id and
    // the lock file's folder in the name keep apart what the lock file keeps apart.
    const QByteArray id = name.toUtf8() + '.' + QByteArray::number(getuid()) + '.' +
                          QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha1).toHex();
    const size_t size = std::min(size_t(id.size()), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, id.constData(), size);
    length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size);
    return address;
}

// Whether a copy of this user holds the name: a socket of another user with the same name (which
// could only be there to block this program) does not count.
// Never waits: the name is reachable by every local user, and a socket of another's that never
// answers would otherwise hold the start (a logon start, whose alarms would then never ring) in its
// connect for good. One whose queue is full is no copy of this user's, which takes every connection.
bool HeldByThisUser(const sockaddr_un& address, socklen_t length) {
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0)
        return false;
    ucred peer{};
    socklen_t peerLength = sizeof peer;
    const bool same = connect(probe, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                      getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &peer, &peerLength) == 0 && peer.uid == getuid();
    close(probe);
    return same;
}

} // namespace

InstanceLock::InstanceLock(QString name) : FName(std::move(name)) {}

QByteArray InstanceLock::AbstractNameForTest(const QString& name) {
    socklen_t length = 0;
    const sockaddr_un address = AbstractAddress(name, LockFolder(), length);
    return QByteArray(address.sun_path, int(length - offsetof(sockaddr_un, sun_path)));
}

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
    if (flock(FFd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        Release();
        return held ? Result::AlreadyRunning : Result::Failed;
    }
    // The lock file can be deleted under a running copy (by hand, or by a clean-up of /tmp), after
    // which a second copy would lock a new file. The name in the abstract namespace cannot be.
    socklen_t length = 0;
    const sockaddr_un address = AbstractAddress(FName, folder, length);
    FSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (FSocket < 0) {
        Release();
        return Result::Failed;
    }
    if (bind(FSocket, reinterpret_cast<const sockaddr*>(&address), length) == 0 && listen(FSocket, 8) == 0) {
        TakeEveryConnection();
        return Result::Acquired;
    }
    const bool taken = errno == EADDRINUSE;
    close(FSocket);
    FSocket = -1;
    if (taken && HeldByThisUser(address, length)) {
        Release();
        return Result::AlreadyRunning;
    }
    // Someone else's socket of that name: the private lock file alone decides.
    return taken ? Result::Acquired : (Release(), Result::Failed);
}

// A second copy's probe connects and goes; its connection is taken and closed from the event loop, so
// that the queue never fills and every later probe is answered at once.
void InstanceLock::TakeEveryConnection() {
    fcntl(FSocket, F_SETFL, fcntl(FSocket, F_GETFL) | O_NONBLOCK);
    if (!QCoreApplication::instance())
        return;
    FConnections = std::make_unique<QSocketNotifier>(FSocket, QSocketNotifier::Read);
    QObject::connect(FConnections.get(), &QSocketNotifier::activated, [socket = FSocket] {
        while (true) {
            const int connection = accept4(socket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (connection < 0)
                return;
            close(connection);
        }
    });
}

void InstanceLock::Release() {
    FConnections.reset();
    if (FSocket >= 0) {
        close(FSocket);
        FSocket = -1;
    }
    if (FFd >= 0) {
        close(FFd);
        FFd = -1;
    }
}
