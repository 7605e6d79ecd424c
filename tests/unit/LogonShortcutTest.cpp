#include "storage/LogonShortcut.h"
#include "support/ProgramFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Reads a value of the string type of a desktop entry.
QString UnescapeString(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        out += next == u's' ? QChar(u' ') : next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t')
             : next == u'r' ? QChar(u'\r') : next;
    }
    return out;
}

// Splits an Exec value into arguments the way a desktop launches it: string unescaping first, then
// double-quoted arguments with backslash escapes, then "%%" as a literal "%".
QStringList ParseExec(const QString& value) {
    const QString exec = UnescapeString(value);
    QStringList arguments;
    QString current;
    bool quoted = false, inArgument = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted && c == u'\\' && i + 1 < exec.size()) {
            current += exec[++i];
        } else if (c == u'"') {
            quoted = !quoted;
            inArgument = true;
        } else if (c == u' ' && !quoted) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments << current;
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

QString Key(const QString& entry, const QString& key) {
    for (const QString& line : entry.split(u'\n'))
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    return QStringLiteral("<none>");
}

} // namespace

using LogonShortcutTest = ProgramFolderTest;

TEST_F(LogonShortcutTest, EntryStartsTheStarterOfAnyFolderName) {
    const QString folders[] = {
        QStringLiteral("/opt/nemoria/work"),
        QStringLiteral("/home/user/my alarms/work"),
        QStringLiteral("/home/user/it's \"quoted\"/work"),
        QStringLiteral("/home/user/$HOME `date` %f %%u/work"),
        QStringLiteral("/home/user/back\\slash\\\\/work"),
        QStringLiteral("/home/ユーザー/ネモリア フォルダ/work"),
    };
    for (const QString& work : folders) {
        SCOPED_TRACE(work.toStdString());
        const QString entry = LogonShortcutText(work);
        EXPECT_EQ(Key(entry, "Type"), QStringLiteral("Application"));
        EXPECT_EQ(Key(entry, "Name"), QStringLiteral("ネモリアの起動"));
        EXPECT_EQ(Key(entry, "X-GNOME-Autostart-enabled"), QStringLiteral("true"));
        EXPECT_EQ(ParseExec(Key(entry, "Exec")), QStringList({work + QStringLiteral("/startup")}));
        EXPECT_EQ(UnescapeString(Key(entry, "Path")), work);
        EXPECT_EQ(UnescapeString(Key(entry, "TryExec")), work + QStringLiteral("/startup"));

        const QString file = ProgramPath(QStringLiteral("check.desktop"));
        WriteFile(QStringLiteral("check.desktop"), entry.toUtf8());
        QProcess validate;
        validate.start(QStringLiteral(DESKTOP_FILE_VALIDATE), {file});
        ASSERT_TRUE(validate.waitForFinished(10'000)) << "desktop-file-validate did not run";
        const QByteArray output = validate.readAllStandardOutput() + validate.readAllStandardError();
        EXPECT_EQ(validate.exitCode(), 0) << output.toStdString();
        EXPECT_FALSE(output.contains("error")) << output.toStdString();
    }
}

TEST_F(LogonShortcutTest, CreateReplacesAnEntryOfTheSameNameAndDeleteIsHarmlessWhenMissing) {
    const QString path = ConfigPath(QStringLiteral("autostart/ネモリアの起動.desktop"));
    QDir().mkpath(ConfigPath(QStringLiteral("autostart")));
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("[Desktop Entry]\nType=Application\nName=x\nExec=/elsewhere/startup\n");
    stale.close();

    CreateLogonShortcut();
    EXPECT_EQ(LogonShortcutPath(), path);
    QFile created(path);
    ASSERT_TRUE(created.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(created.readAll()), LogonShortcutText(ProgramPath(QStringLiteral("work"))));

    DeleteLogonShortcut();
    EXPECT_FALSE(QFile::exists(path));
    DeleteLogonShortcut();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(LogonShortcutTest, AutostartFolderFallsBackToHomeWhenXdgConfigHomeIsUnsetOrRelative) {
    for (const char* value : {"", "relative/config"}) {
        qputenv("XDG_CONFIG_HOME", value);
        EXPECT_EQ(LogonShortcutPath(), QDir::homePath() + QStringLiteral("/.config/autostart/ネモリアの起動.desktop"));
        EXPECT_TRUE(QDir(QDir::homePath() + QStringLiteral("/.config/autostart")).exists());
    }
}
