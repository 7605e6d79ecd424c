/*
 * Checks the desktop entry that starts the program at logon: where it is put, what it says, and
 * how it is created, replaced and deleted. Folder names full of quotes, dollar signs, backslashes
 * and percent signs are the hard part, because the entry must escape them. Two outside programs
 * judge that instead of a comparison of strings: gio launches a created entry, and
 * desktop-file-validate reads the text made for several folders.
 */
#include "storage/LogonShortcut.h"
#include "support/ProgramFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString Key(const QString& entry, const QString& key) {
    for (const QString& line : entry.split(u'\n'))
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    return QStringLiteral("<none>");
}

} // namespace

using LogonShortcutTest = ProgramFolderTest;

TEST_F(LogonShortcutTest, TheEntryRunsTheStarterOfAFolderWithAnyName) {
    // The stand-in starter records the folder it ran in, whole or not at all.
    const QByteArray standIn = "#!/bin/sh\npwd > ran.tmp\nmv ran.tmp ran.txt\n";
    // GLib's launcher, which GNOME and most desktops use, cannot start a program whose path holds
    // a "%": it looks for the file before it reads "%%" as "%". Such folders are not tried here.
    const QString names[] = {
        QStringLiteral("my alarms"),
        QStringLiteral("it's \"quoted\" $HOME `date` back\\slash\\\\ ネモリア フォルダ"),
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        WriteFile(name + QStringLiteral("/work/startup"), standIn);
        const QString work = ProgramPath(name + QStringLiteral("/work"));
        QFile::setPermissions(work + QStringLiteral("/startup"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // CreateLogonShortcut takes no folder, so the current directory has to select the one
        // under test.
        ASSERT_TRUE(QDir::setCurrent(ProgramPath(name)));
        CreateLogonShortcut();
        QProcess desktop;
        desktop.start(QStringLiteral("gio"), {QStringLiteral("launch"), LogonShortcutPath()});
        ASSERT_TRUE(desktop.waitForFinished(10'000));
        EXPECT_EQ(desktop.exitCode(), 0) << desktop.readAllStandardError().toStdString();
        // gio can return before the starter has finished, so its exit code does not yet mean that
        // the file is there.
        ASSERT_TRUE(WaitForFile(name + QStringLiteral("/work/ran.txt")));
        // pwd shows that the starter ran inside the work folder itself, with the name intact after
        // all the unquoting.
        EXPECT_EQ(ReadFile(name + QStringLiteral("/work/ran.txt")), work.toUtf8() + "\n");
    }
}

TEST_F(LogonShortcutTest, TheEntryIsAValidDesktopEntryForAnyFolderName) {
    // Only text is made here, so these folders need not exist. The third name holds percent signs,
    // which introduce field codes in an Exec line and which the launching test above leaves out.
    const QString folders[] = {
        QStringLiteral("/opt/nemoria/work"),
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
        EXPECT_EQ(Key(entry, "Icon"), QStringLiteral("nemoria"));
        EXPECT_FALSE(Key(entry, "Comment").isEmpty());

        const QString file = ProgramPath(QStringLiteral("check.desktop"));
        WriteFile(QStringLiteral("check.desktop"), entry.toUtf8());
        QProcess validate;
        validate.start(QStringLiteral(DESKTOP_FILE_VALIDATE), {file});
        ASSERT_TRUE(validate.waitForFinished(10'000)) << "desktop-file-validate did not run";
        const QByteArray output = validate.readAllStandardOutput() + validate.readAllStandardError();
        EXPECT_EQ(validate.exitCode(), 0) << output.toStdString();
        // The output is searched as well, so that a reported error counts whatever the exit code
        // says.
        EXPECT_FALSE(output.contains("error")) << output.toStdString();
    }
}

TEST_F(LogonShortcutTest, CreateReplacesAnEntryOfTheSameNameAndDeleteIsHarmlessWhenMissing) {
    const QString path = ConfigPath(QStringLiteral("autostart/ネモリアの起動.desktop"));
    QDir().mkpath(ConfigPath(QStringLiteral("autostart")));
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // The old entry points to another program. Comparing the whole file afterwards shows that
    // nothing of it survives.
    stale.write("[Desktop Entry]\nType=Application\nName=x\nExec=/elsewhere/startup\n");
    stale.close();

    CreateLogonShortcut();
    EXPECT_EQ(LogonShortcutPath(), path);
    QFile created(path);
    ASSERT_TRUE(created.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(created.readAll()), LogonShortcutText(ProgramPath(QStringLiteral("work"))));

    DeleteLogonShortcut();
    EXPECT_FALSE(QFile::exists(path));
    // The second call finds nothing to delete and must pass without an exception.
    DeleteLogonShortcut();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(LogonShortcutTest, AutostartFolderFallsBackToHomeWhenXdgConfigHomeIsUnsetOrRelative) {
    // The XDG rules treat an empty value like an unset one and tell programs to ignore a relative
    // path, so both lead to .config in the home folder.
    for (const char* value : {"", "relative/config"}) {
        qputenv("XDG_CONFIG_HOME", value);
        EXPECT_EQ(LogonShortcutPath(), QDir::homePath() + QStringLiteral("/.config/autostart/ネモリアの起動.desktop"));
    }
}

TEST_F(LogonShortcutTest, DeletingCreatesNoFolderAndCreatingMakesIt) {
    const QString folder = ConfigPath(QStringLiteral("autostart"));
    // Deleting has to come first, while the autostart folder does not exist yet; creating the
    // entry makes that folder.
    DeleteLogonShortcut();
    EXPECT_FALSE(QDir(folder).exists());
    CreateLogonShortcut();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/ネモリアの起動.desktop")));
}
