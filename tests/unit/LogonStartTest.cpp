#include "storage/LogonStart.h"
#include "platform/Exception.h"
#include "support/ProgramFolderFixture.h"

#include <sys/resource.h>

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
        {"false\r\n" + QByteArray(64 << 10, 'x'), false},
        {QByteArray(8 << 10, 'x') + "\r\nfalse\r\n", true},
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

// A damaged or hostile flag file of any size is read no further than its first line needs.
TEST_F(LogonStartTest, AHugeFlagFileCostsNoMemory) {
    QFile flag(ProgramPath("work/startup.dat"));
    ASSERT_TRUE(flag.open(QIODevice::WriteOnly));
    ASSERT_TRUE(flag.resize(qint64(400) << 20)); // sparse: no disk, but 400 MB of NULs to read
    flag.close();
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    EXPECT_TRUE(CheckLogonStart());
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 50 << 10) << "peak memory grew by KiB";
    EXPECT_EQ(ReadFile("work/startup.dat"), QByteArray("false\r\n"));
}
