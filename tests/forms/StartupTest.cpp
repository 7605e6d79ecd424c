/*
 * Starts the program through RunProgram in a prepared program folder and judges a start by its
 * exit code, the message boxes it raised and the windows it left. A start refused at the lock
 * returns 1; an error after that point is shown in a box and still returns 0. Boxes are recorded
 * by MessageBoxScript, so a test reads them with TakeShown after the run.
 */
#include "app/Startup.h"
#include "forms/ABOUT.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "platform/Exception.h"
#include "platform/InstanceLock.h"
#include "platform/widgets/MessageBox.h"
#include "support/ProgramFolderFixture.h"

#include <QApplication>
#include <QTimer>

namespace {

const QString kEnding = QStringLiteral("問題が発生したため、本アプリケーションを終了します。");
constexpr unsigned kErrorStyle = 0x40010;

class StartupTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Drops what is recorded so far, so that shown.size() counts the boxes of this test alone.
        MessageBoxScript::TakeShown();
    }

    // After any start, a new copy can take the lock again.
    static void ExpectLockFree() {
        InstanceLock again(QStringLiteral("ネモリア"));
        EXPECT_EQ(again.Acquire(), InstanceLock::Result::Acquired);
    }
};

} // namespace

TEST_F(StartupTest, ASecondCopyIsRefusedWithExitCode1) {
    InstanceLock running(QStringLiteral("ネモリア"));
    // The lock is held by this same process, so the refusal must not depend on the holder being
    // another one.
    ASSERT_EQ(running.Acquire(), InstanceLock::Result::Acquired);
    EXPECT_EQ(RunProgram(), 1);
    const auto shown = MessageBoxScript::TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Text,
              QStringLiteral("本アプリケーションは既に起動しているため、重複して起動することはできません。"));
    EXPECT_EQ(shown[0].Caption, QStringLiteral("ネモリア"));
    EXPECT_EQ(shown[0].Style, kErrorStyle);
    EXPECT_FALSE(shown[0].HasOwner);
    // The refusal comes before the main window is created.
    EXPECT_EQ(Form1, nullptr);
}

TEST_F(StartupTest, ALockThatCannotBeMadeEndsWithExitCode1) {
    // The runtime folder does not exist, so the lock is neither acquired nor held by a copy: the
    // generic ending appears, not the text about a second copy.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(ProgramPath("missing-runtime-folder")));
    EXPECT_EQ(RunProgram(), 1);
    const auto shown = MessageBoxScript::TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Text, kEnding);
    EXPECT_EQ(shown[0].Style, kErrorStyle);
}

TEST_F(StartupTest, AFatalStartupErrorShowsOneGenericBoxAndNoWindow) {
    QFile::remove(ProgramPath("work/alarm_notification_list.dat"));
    EXPECT_EQ(RunProgram(), 0);
    const auto shown = MessageBoxScript::TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Text, kEnding);
    EXPECT_EQ(shown[0].Style, kErrorStyle);
    EXPECT_EQ(Form1, nullptr);
    for (const QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    ExpectLockFree();
}

TEST_F(StartupTest, AnyOtherErrorIsShownWithItsOwnMessageAndTheFileIsKept) {
    const QByteArray damaged = "1,1899/12/30 07:30:00.000,15,5,\"ok\"\r\n2,not a time,15,5,\"x\"\r\n";
    WriteFile("work/alarm_notification_list.dat", damaged);
    EXPECT_EQ(RunProgram(), 0);
    const auto shown = MessageBoxScript::TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].Text.contains(QStringLiteral("2行目"))) << shown[0].Text.toStdString();
    EXPECT_TRUE(shown[0].Text.contains(QStringLiteral("not a time"))) << shown[0].Text.toStdString();
    EXPECT_EQ(shown[0].Style, kErrorStyle);
    EXPECT_EQ(ReadFile("work/alarm_notification_list.dat"), damaged);
    ExpectLockFree();
}

TEST_F(StartupTest, OnlyTheExactMessageIsTheFatalStartupError) {
    // A trailing space or a missing full stop already makes it an ordinary error, which is shown
    // with its own text.
    EXPECT_TRUE(IsFatalStartupError(Exception(QStringLiteral("問題が発生しました。"))));
    EXPECT_FALSE(IsFatalStartupError(Exception(QStringLiteral("問題が発生しました。 "))));
    EXPECT_FALSE(IsFatalStartupError(Exception(QStringLiteral("問題が発生しました"))));
}

TEST_F(StartupTest, TheProgramRunsUntilItsMainWindowClosesAndOnlyThen) {
    bool runningAfterOtherWindowsClosed = false;
    // Queued before RunProgram, so it runs inside the program's event loop. Each nested timer
    // waits one more turn, which lets a quit caused by closing the other windows take effect
    // first; the flag would then stay false.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(Form1, nullptr);
        EXPECT_TRUE(Form1->isVisible());
        EXPECT_EQ(Form1->windowTitle(), QStringLiteral("ネモリア"));
        // With the main window hidden, as in the tray, open and close the other two windows.
        Form1->hide();
        Form1->S1Click();
        Form1->A1Click();
        QTimer::singleShot(0, [&] {
            Form2->Button2->click();
            AboutBox->OKButton->click();
            QTimer::singleShot(0, [&] {
                runningAfterOtherWindowsClosed = true;
                Form1->X1Click();
            });
        });
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(runningAfterOtherWindowsClosed);
    EXPECT_TRUE(MessageBoxScript::TakeShown().isEmpty());
    ExpectLockFree();
}
