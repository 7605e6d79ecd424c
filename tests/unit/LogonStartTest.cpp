#include "storage/LogonStart.h"
#include "platform/Exception.h"
#include "support/ProgramFolderFixture.h"

using LogonStartTest = ProgramFolderTest;

TEST_F(LogonStartTest, OnlyAFirstLineOfExactlyFalseIsANormalStart) {
    const std::pair<QByteArray, bool> cases[] = {
        {"false\r\n", false},
        {"false", false},
        {"false\nmore lines\n", false},
        {"\xEF\xBB\xBF"
         "false\r\n",
         false},
        {"False\r\n", true},
        {" false\r\n", true},
        {"false \r\n", true},
        {"", true},
        {"logon\r\n", true},
        {"\r\nfalse\r\n", true},
    };
    for (const auto& [content, logonStart] : cases) {
        WriteFile("work/startup.dat", content);
        EXPECT_EQ(CheckLogonStart(), logonStart) << content.toStdString();
        // A logon start resets the flag at once; a normal start leaves the file exactly as it was.
        EXPECT_EQ(ReadFile("work/startup.dat"), logonStart ? QByteArray("false\r\n") : content);
    }
}

TEST_F(LogonStartTest, AMissingFlagFileIsTheFatalStartupError) {
    QFile::remove(ProgramPath("work/startup.dat"));
    try {
        CheckLogonStart();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(IsFatalStartupError(e));
    }
    EXPECT_FALSE(Exists("work/startup.dat"));
}
