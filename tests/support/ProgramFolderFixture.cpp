/*
 * Gives each test a throwaway directory tree and points the process at it: environment, program
 * folder, current directory and clock. The file helpers resolve their names through ProgramPath,
 * so they work inside that tree whatever the current directory is. TearDown puts back the system
 * clock, the program folder setting and the previous directory.
 */
#include "support/ProgramFolderFixture.h"

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

void ProgramFolderTest::SetUp() {
    ASSERT_TRUE(FRoot.isValid());
    FPreviousDirectory = QDir::currentPath();
    for (const char* folder : {"program/work", "home", "config", "runtime"})
        ASSERT_TRUE(QDir(FRoot.path()).mkpath(QString::fromLatin1(folder)));
    // The XDG specification wants the runtime directory open to its owner alone (mode 0700), while
    // mkpath leaves the mode to the umask.
    QFile::setPermissions(FRoot.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", QFile::encodeName(FRoot.filePath(QStringLiteral("home"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FRoot.filePath(QStringLiteral("config"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FRoot.filePath(QStringLiteral("runtime"))));
    SetProgramFolderForTest(ProgramPath());
    ASSERT_TRUE(QDir::setCurrent(ProgramPath()));
    WriteFile(QStringLiteral("work/startup.dat"), "false\r\n");
    WriteFile(QStringLiteral("work/alarm_notification_list.dat"), "");
    SetClock(QDateTime(QDate(2026, 12, 16), QTime(10, 20, 30)));
}

void ProgramFolderTest::TearDown() {
    Clock::UseSystemClock();
    SetProgramFolderForTest(QString());
    // Leaves the tree before FRoot's destructor removes it, so the process is not left in a
    // deleted directory.
    QDir::setCurrent(FPreviousDirectory);
}

QString ProgramFolderTest::ProgramPath(const QString& relative) const {
    const QString program = FRoot.filePath(QStringLiteral("program"));
    return relative.isEmpty() ? program : program + u'/' + relative;
}

QString ProgramFolderTest::ConfigPath(const QString& relative) const {
    return FRoot.filePath(QStringLiteral("config/") + relative);
}

void ProgramFolderTest::WriteFile(const QString& relative, const QByteArray& bytes) const {
    const QString path = ProgramPath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed ASSERT returns from this helper only; the caller runs on with the failure recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ProgramFolderTest::ReadFile(const QString& relative) const {
    QFile file(ProgramPath(relative));
    // The marker tells a file that cannot be opened from an empty one, which reads as no bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool ProgramFolderTest::Exists(const QString& relative) const {
    return QFileInfo::exists(ProgramPath(relative));
}

bool ProgramFolderTest::WaitForFile(const QString& relative) const {
    const QDeadlineTimer deadline(10'000);
    while (!Exists(relative)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

QDateTime ProgramFolderTest::SetModified(const QString& relative, const QDateTime& time) const {
    QFile file(ProgramPath(relative));
    // ReadWrite does not truncate, so the contents survive. EXPECT is used because ASSERT cannot
    // return from a function with a result.
    EXPECT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime));
    return time;
}

QDateTime ProgramFolderTest::Modified(const QString& relative) const {
    return QFileInfo(ProgramPath(relative)).lastModified();
}

void ProgramFolderTest::SetClock(const QDateTime& local) const {
    Clock::SetForTest(local);
}
