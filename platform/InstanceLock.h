#pragma once

#include <QString>

// Lets one copy of the program run per user: an exclusive flock on "<name>.lock" in the user's
// runtime folder ($XDG_RUNTIME_DIR, or a private 0700 folder of the user under /tmp when unset).
// The kernel releases the lock when the process ends, however it ends, so it never goes stale.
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
};
