// The manual names every cause of 「問題が発生したため、本アプリケーションを終了します。」 with its remedy; each
// cause it names really gives that message and ends the program, and it names every cause there is.
#include "app/Startup.h"
#include "forms/Messages.h"
#include "support/WavBuilder.h"
#include "support/WindowsFixture.h"
#include "support/ZipBuilder.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Compares the causes listed in the manual with a fixed list of six files, then provokes them one
// at a time. Four are met by running the whole program: three with a file removed, one with an
// incomplete sound pack. The other two only show once a help menu item is chosen, so the second
// test works on an open window. Both tests judge the result by the recorded message boxes.
const QByteArray kDaily = "1,1899/12/30 07:30:00.000,15,5,\"起床\"\r\n";

// The first file named in each row of the manual's table of causes.
QStringList CausesInTheManual() {
    QFile manual(QStringLiteral(MANUAL_SOURCE));
    // An unreadable manual gives an empty list, which then fails the comparison with the six
    // expected names.
    if (!manual.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(manual.readAll());
    const qsizetype section =
        text.indexOf(QStringLiteral("\n## 「問題が発生したため、本アプリケーションを終了します。」"));
    // The search starts one character on, or it would find the section's own heading again.
    const qsizetype end = text.indexOf(QStringLiteral("\n## "), section + 1);
    QStringList causes;
    // Only a backticked name in the first cell counts: a row starting "| `url.dat`" gives url.dat,
    // while a heading or separator row gives nothing.
    const QRegularExpression row(QStringLiteral("^\\| `([^`]+)`"), QRegularExpression::MultilineOption);
    for (auto match = row.globalMatch(text.mid(section, end - section)); match.hasNext();)
        causes << match.next().captured(1);
    return causes;
}

class FatalCausesTest : public WindowsFixture {
protected:
    // The size check guards shown[0]; when it fails it leaves only this helper, and the calling
    // test goes on.
    static void ExpectTheEndingMessageAlone() {
        const auto shown = MessageBoxScript::TakeShown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].Text, Messages::Ending());
    }
};

} // namespace

TEST_F(FatalCausesTest, EachCauseTheManualNamesEndsTheProgramWithTheMessage) {
    EXPECT_EQ(CausesInTheManual(), QStringList({"startup.dat", "alarm_notification_list.dat", "startup",
                                                "user_manual.pdf", "url.dat", "alarm_sound.dat"}));
    WriteFile("work/alarm_notification_list.dat", kDaily);
    const struct {
        const char* File;
        QByteArray Content; // as it is put back for the next case
    } missing[] = {
        {"work/startup.dat", "false\r\n"},
        {"work/alarm_notification_list.dat", kDaily},
        {"work/startup", "#!/bin/sh\n"}, // the stored alarm needs it
    };
    for (const auto& m : missing) {
        SCOPED_TRACE(m.File);
        // The file is put back after the run, so each case has one cause only.
        QFile::remove(ProgramPath(m.File));
        EXPECT_EQ(RunProgram(), 0);
        ExpectTheEndingMessageAlone();
        WriteFile(m.File, m.Content);
    }

    SCOPED_TRACE("a sound pack without alarm_sound_level10.wav");
    std::vector<ZipEntry> levels;
    // Levels 0 to 9 are packed, which leaves level 10 as the only one missing.
    for (int level = 0; level < 10; ++level)
        levels.push_back({QStringLiteral("alarm_sound_level%1.wav").arg(level), PcmWav(QByteArray(400, '\0'))});
    ASSERT_TRUE(WriteZip(ProgramPath("work/alarm_sound.dat"), levels));
    EXPECT_EQ(RunProgram(), 0);
    ExpectTheEndingMessageAlone();
}

TEST_F(FatalCausesTest, TheHelpMenuEndsTheProgramWithTheMessageWhenItsFileIsMissing) {
    CreateWindows();
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    QFile::remove(ProgramPath("work/user_manual.pdf"));
    Choose(Form1->M1);
    ExpectTheEndingMessageAlone();
    EXPECT_FALSE(Form1->isVisible());

    // The ending before hid the window, so it is shown again for the second item.
    Form1->show();
    QFile::remove(ProgramPath("work/url.dat"));
    Choose(Form1->F2);
    ExpectTheEndingMessageAlone();
    EXPECT_FALSE(Form1->isVisible());
}
