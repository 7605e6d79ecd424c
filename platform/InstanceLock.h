#pragma once

#include <QString>

// Lets one copy of the program run per user: an exclusive flock on "<name>.lock" in the user's
// runtime folder ($XDG_RUNTIME_DIR, or a private 0700 folder of the user under /tmp when unset), and
// a listening socket named after it, the user and that folder in the abstract namespace, which
// survives the deletion of the lock file. The kernel releases both when the process ends, however it ends, so they
// never go stale.
class InstanceLock {
public:
    enum class Result { Acquired, AlreadyRunning, Failed };

    explicit InstanceLock(QString name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Result Acquire();
    void Release();

private:
    QString FName;
    int FFd = -1;
    int FSocket = -1;
};
