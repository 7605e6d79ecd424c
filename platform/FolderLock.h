#pragma once

#include <QString>

// Keeps one running copy per program folder, whoever runs it: an exclusive flock on the folder itself
// (its inode stays while the files in it are replaced, which a lock on the list file would not). Two
// sessions on one folder (a second account with write access to it, a second login with a runtime
// folder of its own) would each rewrite the list from their own memory and drop the other's new
// alarms. The kernel releases the lock when the process ends.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when another process holds the folder (or it cannot be opened).
    bool Acquire(const QString& folder);
    void Release();

private:
    int FFd = -1;
};
