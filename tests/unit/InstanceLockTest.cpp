/*
 * Checks that a named lock admits one holder at a time, that different names do not hinder each
 * other, and that an unusable runtime folder is told apart from a copy already running.
 */
#include "platform/InstanceLock.h"
#include "support/ProgramFolderFixture.h"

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
