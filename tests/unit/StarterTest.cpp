#include "support/ProgramFolderFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

// The stand-in for the program records how it was started.
const QByteArray kStandIn = "#!/bin/sh\necho \"$0\" > \"$(dirname \"$0\")/started.txt\"\npwd >> \"$(dirname \"$0\")/started.txt\"\n";

class StarterTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(STARTER_PROGRAM), ProgramPath("work/startup")));
    }

    void InstallStandIn() {
        WriteFile("nemoria", kStandIn);
        QFile::setPermissions(ProgramPath("nemoria"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Runs the starter from an unrelated folder, as a desktop may, and returns its exit code.
    int RunStarter(QByteArray* errors = nullptr) {
        QProcess starter;
        starter.setWorkingDirectory(QDir::rootPath());
        starter.start(ProgramPath("work/startup"), {});
        EXPECT_TRUE(starter.waitForFinished(10'000));
        if (errors)
            *errors = starter.readAllStandardError();
        return starter.exitCode();
    }

    // The stand-in runs detached, so its record appears after the starter has ended.
    QByteArray WaitForRecord() {
        const QDeadlineTimer deadline(10'000);
        while (!Exists("started.txt") || !ReadFile("started.txt").endsWith('\n')) {
            if (deadline.hasExpired())
                return {};
            QThread::msleep(20);
        }
        return ReadFile("started.txt");
    }
};

} // namespace

TEST_F(StarterTest, MarksALogonStartAndStartsTheProgramBesideItByAbsolutePath) {
    InstallStandIn();
    ASSERT_EQ(RunStarter(), 0);
    const QByteArray record = WaitForRecord();
    EXPECT_EQ(record, ProgramPath("nemoria").toUtf8() + "\n/\n");
    EXPECT_FALSE(ReadFile("work/startup.dat").startsWith("false"));
    EXPECT_FALSE(Exists("work/startup.dat.tmp"));
}

TEST_F(StarterTest, FailsClearlyWhenTheProgramIsMissingOrTheFlagCannotBeWritten) {
    QByteArray errors;
    EXPECT_NE(RunStarter(&errors), 0);
    EXPECT_TRUE(errors.contains("nemoria")) << errors.toStdString();

    InstallStandIn();
    QFile::remove(ProgramPath("work/startup.dat"));
    QDir().mkpath(ProgramPath("work/startup.dat")); // a folder where the flag file belongs
    EXPECT_NE(RunStarter(&errors), 0);
    EXPECT_TRUE(errors.contains("startup.dat")) << errors.toStdString();
    EXPECT_FALSE(Exists("started.txt"));
}
