#include "platform/TextFile.h"
#include "platform/Exception.h"
#include "support/ProgramFolderFixture.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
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

namespace {

mode_t ModeOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

} // namespace

// A rewrite keeps the replaced file's permissions; a new file gets what the user's umask allows (a user
// with umask 077 keeps their alarm texts to themselves).
TEST_F(TextFileTest, ARewriteKeepsThePermissionsAndANewFileFollowsTheUmask) {
    const struct {
        mode_t Umask;
        std::optional<mode_t> Existing;
        mode_t Expected;
    } cases[] = {{077, std::nullopt, 0600}, {022, std::nullopt, 0644}, {002, std::nullopt, 0664},
                 {022, 0600, 0600},         {077, 0640, 0640},         {022, 0664, 0664}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << "umask " << c.Umask << ", existing " << c.Existing.value_or(0));
        const QString path = ProgramPath("list.dat");
        QFile::remove(path);
        if (c.Existing) {
            WriteFile("list.dat", "old\r\n");
            chmod(QFile::encodeName(path).constData(), *c.Existing);
        }
        const mode_t before = umask(c.Umask);
        WriteTextFileLines(path, {"new"});
        umask(before);
        EXPECT_EQ(ModeOf(path), c.Expected);
    }
}

// A list kept as a symbolic link stays one: the file it names is rewritten, and a leftover of a killed
// rewrite beside that file goes at the next start. A link that names nothing is refused, with nothing
// made.
TEST_F(TextFileTest, AFileKeptAsALinkIsRewrittenWhereTheLinkPoints) {
    WriteFile("elsewhere/list.dat", "old\r\n");
    QDir().mkpath(ProgramPath("work"));
    const QString link = ProgramPath("work/linked.dat");
    ASSERT_TRUE(QFile::link(ProgramPath("elsewhere/list.dat"), link));
    WriteTextFileLines(link, {"new"});
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFile("elsewhere/list.dat"), QByteArray("new\r\n"));
    EXPECT_EQ(QDir(ProgramPath("elsewhere")).entryList(QDir::Files | QDir::Hidden), QStringList({"list.dat"}));

    WriteFile("elsewhere/list.dat.nemoria-tmp", "torn");
    RemoveLeftoverTemporaryFiles(link);
    EXPECT_FALSE(QFile::exists(ProgramPath("elsewhere/list.dat.nemoria-tmp")));

    const QString dangling = ProgramPath("work/dangling.dat");
    ASSERT_TRUE(QFile::link(ProgramPath("nowhere/dangling.dat"), dangling));
    EXPECT_THROW(WriteTextFileLines(dangling, {"false"}), Exception);
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_FALSE(QFile::exists(ProgramPath("nowhere")));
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

// A kill while the file was replaced leaves the writer's temporary file, named after the file with a
// suffix no user would choose; the clean-up removes exactly that, and never a user's own copies beside
// the file (.backup, .before: six letters, as the temporary names of an earlier writer were).
TEST_F(TextFileTest, LeftoversOfAKilledRewriteAreRemovedAndNothingElse) {
    WriteFile("work/alarm_notification_list.dat", "1\r\n");
    WriteFile("work/alarm_notification_list.dat.nemoria-tmp", "half");
    // Names that are not such leftovers: the user's copies, another file's leftover, a folder and a link.
    WriteFile("work/alarm_notification_list.dat.backup", "mine");
    WriteFile("work/alarm_notification_list.dat.before", "mine");
    WriteFile("work/alarm_notification_list.dat.UyMagl", "");
    WriteFile("work/url.dat.nemoria-tmp", "");
    QDir work(ProgramPath("work"));
    ASSERT_TRUE(work.mkdir(QStringLiteral("startup.dat.nemoria-tmp")));
    WriteFile("work/kept", "kept");
    ASSERT_TRUE(QFile::link(ProgramPath("work/kept"), ProgramPath("work/kept.nemoria-tmp")));

    for (const char* file : {"work/alarm_notification_list.dat", "work/startup.dat", "work/kept"})
        RemoveLeftoverTemporaryFiles(ProgramPath(file));

    work.refresh();
    QStringList left = work.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    left.sort();
    EXPECT_EQ(left.join(u' ').toStdString(),
              "alarm_notification_list.dat alarm_notification_list.dat.UyMagl alarm_notification_list.dat.backup "
              "alarm_notification_list.dat.before kept kept.nemoria-tmp startup.dat startup.dat.nemoria-tmp "
              "url.dat.nemoria-tmp");
    EXPECT_EQ(ReadFile("work/kept"), QByteArray("kept"));
}

// A named pipe (or anything but a regular file) in place of a work file is refused at once, with the
// file's name, instead of blocking the program in its open for good.
TEST_F(TextFileTest, ANamedPipeIsRefusedWithoutBlocking) {
    const QString pipe = ProgramPath("work/url.dat");
    QDir().mkpath(ProgramPath("work"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const auto& read : std::initializer_list<std::function<void()>>{
             [&] { ReadTextFileLines(pipe); }, [&] { ReadTextFileLinesAnyEncoding(pipe, 16); },
             [&] { ReadFirstTextLine(pipe, 16); }}) {
        try {
            read();
            ADD_FAILURE() << "a named pipe was read";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(pipe)) << e.Message().toStdString();
        }
    }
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

// An installed file is a copy of its source with the source's permissions (a program stays
// executable), replaced as the program's own files are, with nothing left beside it.
TEST_F(TextFileTest, ACopyReplacesTheTargetWithTheSourcesBytesAndPermissions) {
    WriteFile("build/nemoria", "new program");
    chmod(QFile::encodeName(ProgramPath("build/nemoria")).constData(), 0755);
    WriteFile("installed/nemoria", "old");
    chmod(QFile::encodeName(ProgramPath("installed/nemoria")).constData(), 0600);
    CopyFileAtomically(ProgramPath("build/nemoria"), ProgramPath("installed/nemoria"));
    EXPECT_EQ(ReadFile("installed/nemoria"), QByteArray("new program"));
    EXPECT_EQ(ModeOf(ProgramPath("installed/nemoria")), mode_t(0755));
    EXPECT_EQ(QDir(ProgramPath("installed")).entryList(QDir::Files | QDir::Hidden), QStringList({"nemoria"}));
    EXPECT_THROW(CopyFileAtomically(ProgramPath("build/missing"), ProgramPath("installed/nemoria")), Exception);
    EXPECT_EQ(ReadFile("installed/nemoria"), QByteArray("new program"));
}

// A system error is told in Japanese first, with the system's own text after it.
TEST(SystemErrorTextTest, TheReasonIsJapaneseWithTheSystemsTextAsADetail) {
    const struct {
        int Error;
        const char16_t* Reason;
    } cases[] = {{EROFS, u"読み取り専用のファイルシステムです："}, {ENOSPC, u"ディスクに空きがありません："},
                 {EACCES, u"アクセスが許可されていません："}};
    for (const auto& c : cases) {
        const QString text = SystemErrorText(c.Error);
        EXPECT_TRUE(text.startsWith(QString::fromUtf16(c.Reason))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QString::fromLocal8Bit(std::strerror(c.Error)))) << text.toStdString();
    }
}
