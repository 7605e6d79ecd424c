#include "support/ProgramFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// The stand-in for the program records how it was started. It writes the record under a temporary
// name and renames it, so the record appears complete or not at all.
const QByteArray kStandIn = "#!/bin/sh\n"
                            "folder=\"$(dirname \"$0\")\"\n"
                            "{ echo \"$0\"; pwd; } > \"$folder/started.tmp\"\n"
                            "mv \"$folder/started.tmp\" \"$folder/started.txt\"\n";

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
    QByteArray WaitForRecord() { return WaitForFile("started.txt") ? ReadFile("started.txt") : QByteArray(); }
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
