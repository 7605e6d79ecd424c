#include "platform/InstanceLock.h"
#include "platform/FolderLock.h"
#include "support/ProgramFolderFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using InstanceLockTest = ProgramFolderTest;

TEST_F(InstanceLockTest, OneHolderAtATimeAndFreeAgainAfterRelease) {
    InstanceLock first(QStringLiteral("ネモリア"));
    ASSERT_EQ(first.Acquire(), InstanceLock::Result::Acquired);
    InstanceLock second(QStringLiteral("ネモリア"));
    EXPECT_EQ(second.Acquire(), InstanceLock::Result::AlreadyRunning);
    InstanceLock otherName(QStringLiteral("other"));
    EXPECT_EQ(otherName.Acquire(), InstanceLock::Result::Acquired);
    first.Release();
    // The object that was refused before can simply ask again; it needs no rebuilding.
    EXPECT_EQ(second.Acquire(), InstanceLock::Result::Acquired);
}

TEST_F(InstanceLockTest, FailsWhenTheRuntimeFolderIsUnusable) {
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(ProgramPath("no-such-folder")));
    InstanceLock lock(QStringLiteral("ネモリア"));
    EXPECT_EQ(lock.Acquire(), InstanceLock::Result::Failed);
}

TEST_F(InstanceLockTest, DeletingTheLockFileDoesNotLetASecondCopyRun) {
    InstanceLock running(QStringLiteral("ネモリア"));
    ASSERT_EQ(running.Acquire(), InstanceLock::Result::Acquired);
    const QString lockFile = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/ネモリア.lock");
    // Removing the file only takes its name away while the first holder still runs. A lock resting
    // on that name alone would let the second copy create a new file and succeed.
    ASSERT_TRUE(QFile::remove(lockFile));
    InstanceLock second(QStringLiteral("ネモリア"));
    EXPECT_EQ(second.Acquire(), InstanceLock::Result::AlreadyRunning);
    running.Release();
    EXPECT_EQ(second.Acquire(), InstanceLock::Result::Acquired);
}

// A copy whose lock file was deleted under it still answers every later start at once: the starts'
// probes never fill its socket's queue.
TEST_F(InstanceLockTest, ARunningCopyAnswersEverySecondStart) {
    InstanceLock running(QStringLiteral("ネモリア"));
    ASSERT_EQ(running.Acquire(), InstanceLock::Result::Acquired);
    ASSERT_TRUE(QFile::remove(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/ネモリア.lock")));
    for (int start = 0; start < 30; ++start) {
        InstanceLock second(QStringLiteral("ネモリア"));
        ASSERT_EQ(second.Acquire(), InstanceLock::Result::AlreadyRunning) << "start " << start;
        second.Release();
        QCoreApplication::processEvents();
    }
}

// A socket of the program's name that never answers (another account can bind it: the abstract
// namespace is everyone's) never holds a start: the lock file in the user's own folder decides.
TEST_F(InstanceLockTest, ASocketThatNeverAnswersDoesNotHoldTheStart) {
    const QByteArray name = InstanceLock::AbstractNameForTest(QStringLiteral("ネモリア"));
    const int squatter = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(name.size()));
    ASSERT_EQ(bind(squatter, reinterpret_cast<const sockaddr*>(&address), length), 0);
    ASSERT_EQ(listen(squatter, 0), 0);
    // Its queue filled, as a socket that takes no connection has it after a few starts.
    std::vector<int> queued;
    for (int i = 0; i < 4; ++i) {
        const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        connect(client, reinterpret_cast<const sockaddr*>(&address), length);
        queued.push_back(client);
    }
    QElapsedTimer took;
    took.start();
    InstanceLock lock(QStringLiteral("ネモリア"));
    EXPECT_EQ(lock.Acquire(), InstanceLock::Result::Acquired);
    EXPECT_LT(took.elapsed(), 1000);
    for (const int client : queued)
        close(client);
    close(squatter);
}

// The same, with the socket held by another account (root can make one of a child process): the start
// goes on at once.
TEST_F(InstanceLockTest, AnotherAccountsSocketNeverHoldsTheStart) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run a process as another account";
    const QByteArray name = InstanceLock::AbstractNameForTest(QStringLiteral("ネモリア"));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t other = fork();
    if (other == 0) {
        // The other account: binds the name, takes nothing, and waits to be killed.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(1);
        const int squatter = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(name.size()));
        if (bind(squatter, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(squatter, 0) != 0)
            _exit(2);
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1)
            _exit(3);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the other account could not bind the name";
    close(ready[0]);
    QElapsedTimer took;
    took.start();
    for (int start = 0; start < 5; ++start) {
        InstanceLock lock(QStringLiteral("ネモリア"));
        EXPECT_EQ(lock.Acquire(), InstanceLock::Result::Acquired) << "start " << start;
    }
    EXPECT_LT(took.elapsed(), 1000);
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
}

// One copy per program folder, whichever session starts it: a second holder of the same folder is
// refused while the first runs, also after the folder's files were replaced; free again after.
TEST_F(InstanceLockTest, AProgramFolderIsHeldByOneCopyAtATime) {
    FolderLock first;
    ASSERT_TRUE(first.Acquire(ProgramPath()));
    WriteFile("work/alarm_notification_list.dat", "replaced\r\n");
    FolderLock second;
    EXPECT_FALSE(second.Acquire(ProgramPath()));
    FolderLock elsewhere;
    EXPECT_TRUE(elsewhere.Acquire(ProgramPath("work")));
    first.Release();
    EXPECT_TRUE(second.Acquire(ProgramPath()));
    EXPECT_FALSE(FolderLock().Acquire(ProgramPath("no-such-folder")));
}
