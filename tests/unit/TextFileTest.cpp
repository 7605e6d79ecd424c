#include "platform/TextFile.h"
#include "platform/Exception.h"
#include "support/ProgramFolderFixture.h"

#include <QDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using TextFileTest = ProgramFolderTest;

TEST(TextLines, SplitAtCrLfAndCrLfWithoutAFinalEmptyLine) {
    EXPECT_EQ(SplitTextLines(QStringLiteral("a\r\nb\nc\rd")), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(SplitTextLines(QStringLiteral("a\r\n")), QStringList({"a"}));
    EXPECT_EQ(SplitTextLines(QStringLiteral("a\n\nb")), QStringList({"a", "", "b"}));
    EXPECT_EQ(SplitTextLines(QStringLiteral("\r\n")), QStringList({""}));
    EXPECT_TRUE(SplitTextLines(QString()).isEmpty());
}

TEST_F(TextFileTest, ReadsUtf8WithOrWithoutByteOrderMark) {
    WriteFile("bom.txt", "\xEF\xBB\xBF日本\nx\n");
    EXPECT_EQ(ReadTextFileLines("bom.txt"), QStringList({"日本", "x"}));
    EXPECT_THROW(ReadTextFileLines("missing.txt"), Exception);
}

TEST_F(TextFileTest, BytesThatAreNoUtf8AreAnErrorNamingTheirLine) {
    const QByteArray cases[] = {"ok\r\nok\r\nbad \xFF byte\r\n", "ok\nok\nhalf \xE3\x81\n", "ok\rok\r\xC0\xAF"};
    for (const QByteArray& bytes : cases) {
        WriteFile("damaged.txt", bytes);
        try {
            ReadTextFileLines("damaged.txt");
            ADD_FAILURE() << "accepted " << bytes.toHex().toStdString();
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("3行目"))) << e.what();
        }
        EXPECT_EQ(ReadFile("damaged.txt"), bytes);
    }
}

TEST_F(TextFileTest, WritesCrLfAfterEveryLineAndLeavesNoTemporaryFile) {
    WriteTextFileLines("out.txt", {"一", "two"});
    EXPECT_EQ(ReadFile("out.txt"), QByteArray("\xE4\xB8\x80\r\ntwo\r\n"));
    WriteTextFileLines("out.txt", {});
    EXPECT_EQ(ReadFile("out.txt"), QByteArray());
    EXPECT_EQ(QDir(ProgramPath()).entryList(QDir::Files | QDir::Hidden), QStringList({"out.txt"}));
}

TEST_F(TextFileTest, FailedWriteThrowsAndKeepsTheOldContent) {
    WriteFile("dir/keep.txt", "old\r\n");
    EXPECT_THROW(WriteTextFileLines("dir/missing/x.txt", {"a"}), Exception);
    QDir().mkpath(ProgramPath("blocked.txt")); // a folder where the file should be
    EXPECT_THROW(WriteTextFileLines("blocked.txt", {"a"}), Exception);
    EXPECT_EQ(ReadFile("dir/keep.txt"), QByteArray("old\r\n"));
}

// A write that fails for real, past the start of the file: a child process whose file size limit is a
// few bytes (SIGXFSZ ignored, so each write past it fails with EFBIG), as a full disk fails it.
TEST_F(TextFileTest, AWriteThatFailsOnTheDiskThrowsAndLeavesTheOldFileWhole) {
    const QByteArray old = "1,1899/12/30 07:30:00.000,15,5,\"起床\"\r\n";
    WriteFile("list.dat", old);
    const QStringList lines(200, QStringLiteral("1,1899/12/30 08:00:00.000,15,5,\"会議\""));
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        int code = 1;
        try {
            WriteTextFileLines("list.dat", lines);
        } catch (const Exception& e) {
            code = e.Message().contains(QStringLiteral("list.dat")) ? 0 : 2;
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the failed write was reported as success";
    EXPECT_EQ(ReadFile("list.dat"), old);
    EXPECT_EQ(QDir(ProgramPath()).entryList(QDir::Files | QDir::Hidden), QStringList({"list.dat"}));
}

// A kill while the file was replaced leaves QSaveFile's temporary file, named as this one was after
// 600 kills during the program's rewrites; the clean-up removes exactly such files of the one file it
// is given.
TEST_F(TextFileTest, LeftoversOfAKilledRewriteAreRemovedAndNothingElse) {
    WriteFile("work/alarm_notification_list.dat", "1\r\n");
    WriteFile("work/alarm_notification_list.dat.UyMagl", "half");
    WriteFile("work/alarm_notification_list.dat.a0B9zZ", "");
    // Names that are not such leftovers: another file's, other suffixes, a folder and a link.
    WriteFile("work/url.dat.UyMagl", "");
    WriteFile("work/alarm_notification_list.dat.Uy-agl", "");
    WriteFile("work/alarm_notification_list.dat.UyMagl1", "");
    QDir work(ProgramPath("work"));
    ASSERT_TRUE(work.mkdir(QStringLiteral("alarm_notification_list.dat.Folder")));
    WriteFile("work/kept", "kept");
    ASSERT_TRUE(QFile::link(ProgramPath("work/kept"), ProgramPath("work/alarm_notification_list.dat.LinkTo")));

    RemoveLeftoverTemporaryFiles(ProgramPath("work/alarm_notification_list.dat"));

    work.refresh();
    QStringList left = work.entryList(
        {QStringLiteral("alarm_notification_list.dat*"), QStringLiteral("url.dat*"), QStringLiteral("kept")},
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    left.sort();
    EXPECT_EQ(left, QStringList({"alarm_notification_list.dat", "alarm_notification_list.dat.Folder",
                                 "alarm_notification_list.dat.LinkTo", "alarm_notification_list.dat.Uy-agl",
                                 "alarm_notification_list.dat.UyMagl1", "kept", "url.dat.UyMagl"}));
    EXPECT_EQ(ReadFile("work/kept"), QByteArray("kept"));
}

TEST_F(TextFileTest, TheFirstLineIsReadFromABoundedPrefix) {
    const struct {
        QByteArray Content;
        std::optional<QString> FirstLine;
    } cases[] = {
        {"false\r\nmore", QStringLiteral("false")},
        {"false", QStringLiteral("false")},
        {"", QString()},
        {"\r\nfalse", QString()},
        {QByteArray(16, 'x') + "\r\n", QString(16, u'x')},
        {QByteArray(17, 'x'), std::nullopt},
        {QByteArray(16, 'x'), QString(16, u'x')},
    };
    for (const auto& c : cases) {
        QFile::remove(ProgramPath("work/flag.dat"));
        WriteFile("work/flag.dat", c.Content);
        EXPECT_EQ(ReadFirstTextLine(ProgramPath("work/flag.dat"), 16), c.FirstLine) << c.Content.toStdString();
    }
}
