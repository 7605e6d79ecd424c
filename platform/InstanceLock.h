#pragma once

#include <QString>

#include <memory>

class QSocketNotifier;

// Lets one copy of the program run per user: an exclusive flock on "<name>.lock" in the user's
// runtime folder ($XDG_RUNTIME_DIR, or a private 0700 folder of the user under /tmp when unset), and
// a listening socket named after it, the user and that folder in the abstract namespace, which
// survives the deletion of the lock file. A second copy asks that socket, without ever waiting on
// it, whether it is this user's (another user can bind the name too). The kernel releases both when the process ends,
// however it ends, so they never go stale.
class InstanceLock {
public:
    enum class Result { Acquired, AlreadyRunning, Failed };

    explicit InstanceLock(QString name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Result Acquire();
    void Release();

    // Test seam: the socket's name in the abstract namespace (its leading NUL included).
    static QByteArray AbstractNameForTest(const QString& name);

private:
    void TakeEveryConnection();

    QString FName;
    int FFd = -1;
    int FSocket = -1;
    std::unique_ptr<QSocketNotifier> FConnections;
};
