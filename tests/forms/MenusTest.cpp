// The main window's life in the tray, its close and exit, and the help menu.
#include "forms/LogonResume.h"
#include "forms/Messages.h"
#include "platform/Pause.h"
#include "platform/desktop/TrayIcon.h"
#include "platform/widgets/DocumentOpener.h"
#include "support/WindowsFixture.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>

#include <optional>
#include <vector>

namespace {

// Drives the main window through minimising, closing, exiting and its help items, with a stored
// daily alarm loaded. Message boxes are answered from a queue and recorded, opened documents are
// recorded instead of shown, and the presence of a tray is set by the test. An answer therefore
// has to be queued before the action that asks, and taking the recorded boxes or pages starts a
// new count for the next step. One test switches the recording off to run the desktop's real
// opener in a controlled environment.
const QByteArray kDaily = "1,1899/12/30 07:30:00.000,15,5,\"起床\"\r\n";

class MenusTest : public WindowsFixture {
protected:
    void SetUp() override {
        // The alarm file has to be in place before the windows are created, as the tests go on to
        // use FNotifiers[0].
        WindowsFixture::SetUp();
        DocumentOpenerScript::StartRecording();
        WriteFile("work/alarm_notification_list.dat", kDaily);
        CreateWindows();
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        // Drops whatever was shown while starting, so that each test counts only its own boxes.
        MessageBoxScript::TakeShown();
    }

    void TearDown() override {
        // The tray setting is static and would outlive this fixture, so it is taken back here even
        // when a test stopped early.
        TrayIcon::SetAvailableForTest(std::nullopt);
        WindowsFixture::TearDown();
    }
};

} // namespace

TEST_F(MenusTest, MinimisingHidesIntoTheTrayAndAClickBringsTheWindowBack) {
    TrayIcon::SetAvailableForTest(true);
    Form1->showMinimized();
    // The hiding may come only with later events, so the test waits up to five seconds for it.
    ASSERT_TRUE(QTest::qWaitFor([] { return !Form1->isVisible(); }, 5000));
    EXPECT_TRUE(Form1->TrayIcon1->Visible());
    const auto shown = MessageBoxScript::TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Text, Messages::HiddenToTray());
    EXPECT_EQ(shown[0].Style, MB_OK | MB_ICONINFORMATION | MB_TOPMOST | MB_USERACTION);
    EXPECT_FALSE(shown[0].HasOwner);

    Form1->N4->trigger(); // as a click on the icon
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(Form1->isMinimized());
    EXPECT_FALSE(Form1->TrayIcon1->Visible());
}

TEST_F(MenusTest, WithoutATrayMinimisingLeavesAMinimisedWindowAndNoBox) {
    TrayIcon::SetAvailableForTest(false);
    Form1->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Form1->isMinimized());
    EXPECT_TRUE(MessageBoxScript::TakeShown().isEmpty());
    Form1->TrayIcon1Click();
    EXPECT_FALSE(Form1->isMinimized());
}

// Without a tray the window is minimised, where it can be found, and the icon waits for a tray: one
// that comes up takes the window, without a box; shown again from the taskbar, nothing waits.
TEST_F(MenusTest, AWindowMinimisedForWantOfATrayGoesIntoOneThatComesUp) {
    TrayIcon::SetAvailableForTest(false);
    Form1->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Form1->TrayIcon1->Visible());
    // Stands for the user bringing the window back from the taskbar; the waiting icon has to go
    // with it.
    Form1->showNormal();
    EXPECT_FALSE(Form1->TrayIcon1->Visible());

    Form1->showMinimized();
    QCoreApplication::processEvents();
    // No events are processed between this call and the checks, so the window must go into the
    // tray within the call itself.
    TrayIcon::SetAvailableForTest(true);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(Form1->TrayIcon1->Visible());
    EXPECT_TRUE(MessageBoxScript::TakeShown().isEmpty());
    Form1->TrayIcon1Click();
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(Form1->isMinimized());
}

// At a login the panel may start after the program: the resumed window waits hidden for a tray, and
// is minimised only when none came in time.
TEST_F(MenusTest, ALogonStartWithoutATrayWaitsHiddenForOne) {
    // An observer that does nothing is in place for both rounds. It is taken off at the end of the
    // test, since TearDown resets only the tray.
    SetPauseObserverForTest([](int) {});
    for (const bool trayComes : {true, false}) {
        SCOPED_TRACE(trayComes ? "a tray comes" : "no tray comes");
        TrayIcon::SetAvailableForTest(false);
        Form1->FResumeAtLogon = true;
        Form1->ResumeFromLogon();
        // The resuming goes on in the event loop; FResume becoming null marks its end, and only
        // then is the waiting state checked.
        ASSERT_TRUE(QTest::qWaitFor([] { return !Form1->FResume; }, 5000));
        EXPECT_FALSE(Form1->isVisible());
        EXPECT_TRUE(Form1->TrayIcon1->Visible());
        EXPECT_TRUE(Form1->FTrayWait->isActive());
        // The wait for a tray is 30000 ms, that is 30 seconds.
        EXPECT_EQ(Form1->FTrayWait->interval(), 30000);
        if (trayComes) {
            TrayIcon::SetAvailableForTest(true);
            // A tray that comes ends the wait, so the timeout cannot minimise the window later.
            EXPECT_FALSE(Form1->FTrayWait->isActive());
            EXPECT_FALSE(Form1->isVisible());
        } else {
            // Called directly, in place of waiting out the 30 seconds.
            Form1->TrayWaitOver();
            EXPECT_TRUE(Form1->isMinimized());
            EXPECT_TRUE(Form1->isVisible());
        }
        // Ends the round with the icon gone, so the second one does not start with an icon left
        // from the first.
        Form1->TrayIcon1Click();
        EXPECT_FALSE(Form1->TrayIcon1->Visible());
    }
    SetPauseObserverForTest(nullptr);
}

TEST_F(MenusTest, TheUsersCloseAsksAndOnlyOkEndsWithEveryAlarmStopped) {
    // Arming switches Timer1 on, which gives the checks below something to see: still on after
    // Cancel, off after OK.
    Form1->FNotifiers[0]->Arm();
    MessageBoxScript::QueueAnswer(IDCANCEL);
    EXPECT_FALSE(Form1->close());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(Form1->FNotifiers[0]->Timer1->Enabled());
    MessageBoxScript::QueueAnswer(IDOK);
    EXPECT_TRUE(Form1->close());
    EXPECT_FALSE(Form1->FNotifiers[0]->Timer1->Enabled());
    const auto shown = MessageBoxScript::TakeShown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].Text, Messages::CloseQuestion());
    EXPECT_EQ(shown[0].Style, Messages::kQuestionStyle);
    // Stopping the alarms must not remove them from the stored list; they are needed at the next
    // start.
    EXPECT_EQ(ReadFile("work/alarm_notification_list.dat"), kDaily);
}

TEST_F(MenusTest, WhileTheConfirmPreviewDisablesTheWindowItsCloseIsIgnoredWithoutAQuestion) {
    Form1->setEnabled(false);
    EXPECT_FALSE(Form1->close());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(MessageBoxScript::TakeShown().isEmpty());
    Form1->setEnabled(true);
}

TEST_F(MenusTest, ExitStopsEveryAlarmAsksNothingAndKeepsTheFileAndTheEntry) {
    for (QAction* exit : {Form1->X1, Form1->N5}) {
        Form1->show();
        // The first round has already gone through an exit, so the flag is cleared and the window
        // shown to give the second item the same start.
        Form1->FClosingByProgram = false;
        Form1->FNotifiers[0]->Arm();
        exit->trigger();
        EXPECT_FALSE(Form1->isVisible());
        EXPECT_FALSE(Form1->FNotifiers[0]->Timer1->Enabled());
        EXPECT_TRUE(MessageBoxScript::TakeShown().isEmpty());
        EXPECT_EQ(ReadFile("work/alarm_notification_list.dat"), kDaily);
        EXPECT_TRUE(QFile::exists(Shortcut()));
    }
}

TEST_F(MenusTest, TheManualOpensWithTheDesktopsViewerOrItsAbsenceEndsTheProgram) {
    WriteFile("work/user_manual.pdf", "%PDF-1.4");
    Choose(Form1->M1);
    EXPECT_EQ(DocumentOpenerScript::TakeOpened(),
              QList<QUrl>({QUrl::fromLocalFile(ProgramPath("work/user_manual.pdf"))}));
    QFile::remove(ProgramPath("work/user_manual.pdf"));
    Choose(Form1->M1);
    EXPECT_TRUE(DocumentOpenerScript::TakeOpened().isEmpty());
    const auto shown = MessageBoxScript::TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Text, Messages::Ending());
    EXPECT_FALSE(Form1->isVisible());
}

// The real desktop's opener, kept away from this machine's own browser and handlers: only the
// variables below decide what xdg-open finds.
class DesktopOpenerEnvironment {
public:
    DesktopOpenerEnvironment(const QString& path, const QString& browser, const QString& dataDir) {
        Set("PATH", path);
        Set("BROWSER", browser);
        // With the data and configuration folders pointing at the test's own, handlers installed
        // on this machine are not found.
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
            Set(name, dataDir);
        Set("MAILCAPS", dataDir + QStringLiteral("/no-mailcap")); // Debian's xdg-open asks run-mailcap too
        // With no desktop named and no display, xdg-open takes its generic way, which turns to
        // BROWSER.
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "XDG_SESSION_DESKTOP", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "DISPLAY", "WAYLAND_DISPLAY"})
            Set(name, std::nullopt);
    }
    ~DesktopOpenerEnvironment() {
        // A variable that was not set before is removed again, not left empty. Each name is set
        // once, so the order of restoring does not matter.
        for (const auto& [name, value] : FSaved)
            value ? qputenv(name, *value) : qunsetenv(name);
    }

private:
    void Set(const char* name, const std::optional<QString>& value) {
        // The old value is saved before the change. qgetenv gives an empty result for both an
        // unset and an empty variable, hence the separate question whether it is set.
        FSaved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        value ? qputenv(name, value->toLocal8Bit()) : qunsetenv(name);
    }
    // The names are kept as bare pointers, which holds because the constructor passes only string
    // literals.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> FSaved;
};

// A desktop that cannot open a page says where it is instead of opening nothing and saying nothing:
// with no opener at all (Qt's own search finds none), and with xdg-open present but no browser or
// viewer behind it (it fails after it has started, so the box comes when it ends). With a browser,
// the page reaches it unchanged and no box is shown.
TEST_F(MenusTest, APageTheDesktopCannotOpenIsToldWithWhereItIs) {
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty())
        GTEST_SKIP() << "xdg-open (xdg-utils) is not installed";
    WriteFile("work/user_manual.pdf", "%PDF-1.4");
    WriteFile("work/custom_sound.html", "<html></html>");
    WriteFile("work/url.dat", "https://example.com/sounds?a=1&b=$(touch x);c\r\nwork/custom_sound.html\r\n");
    WriteFile("browser/opened", "");
    WriteFile("browser/browser", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened\"\n");
    QFile::setPermissions(ProgramPath("browser/browser"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString systemPath = QFileInfo(xdgOpen).absolutePath() + QStringLiteral(":/usr/bin:/bin");
    const QString pages[] = {ProgramPath("work/user_manual.pdf"),
                             QStringLiteral("https://example.com/sounds?a=1&b=$(touch x);c"),
                             ProgramPath("work/custom_sound.html")};
    const struct {
        const char* What;
        QString Path;
        QString Browser;
        bool Opens;
    } cases[] = {
        {"no opener", ProgramPath("work"), QString(), false},
        {"xdg-open without a browser", systemPath, QStringLiteral("no-such-browser"), false},
        {"xdg-open with a browser", systemPath, ProgramPath("browser/browser"), true},
    };
    DocumentOpenerScript::StopRecording();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        {
            DesktopOpenerEnvironment environment(c.Path, c.Browser, ProgramPath("work"));
            Choose(Form1->M1);
            Choose(Form1->F2);
            Choose(Form1->P1);
        }
        QList<MessageBoxScript::ShownBox> shown;
        const int expected = c.Opens ? 0 : 3;
        // Each xdg-open ends on its own time; a box, if any, comes when it does.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                shown += MessageBoxScript::TakeShown();
                return shown.size() >= expected && (expected > 0 || ReadFile("browser/opened").count('\n') >= 3);
            },
            10000));
        if (c.Opens) {
            EXPECT_TRUE(shown.isEmpty());
            const QList<QByteArray> opened = ReadFile("browser/opened").split('\n');
            ASSERT_GE(opened.size(), 3);
            // One argument, as given: nothing in the address reached a shell.
            EXPECT_TRUE(opened.contains(QUrl(pages[1]).toEncoded())) << ReadFile("browser/opened").constData();
            EXPECT_FALSE(QFile::exists(ProgramPath("x")));
            continue;
        }
        QStringList texts;
        for (const auto& box : shown)
            texts << box.Text;
        texts.sort();
        QStringList wanted;
        for (const QString& page : pages)
            wanted << Messages::CannotOpen(page);
        wanted.sort();
        EXPECT_EQ(texts, wanted);
        EXPECT_TRUE(Form1->isVisible());
    }
    DocumentOpenerScript::StartRecording();
}

TEST_F(MenusTest, TheHelpLinksComeFromUrlDatInAnyEncodingAndLineEnd) {
    const QString manual = ProgramPath("work/sounds.html");
    const QUrl web(QStringLiteral("https://example.com/音"));
    static constexpr char16_t kUtf16[] = u"https://example.com/音\r\nwork/sounds.html\r\n"; // little-endian here
    const QByteArray utf16le =
        QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(kUtf16), sizeof kUtf16 - 2);
    const struct {
        const char* What;
        QByteArray Bytes;
    } cases[] = {
        {"UTF-8, CR LF", "https://example.com/\xE9\x9F\xB3\r\nwork/sounds.html\r\n"},
        {"UTF-8 with BOM, LF", "\xEF\xBB\xBFhttps://example.com/\xE9\x9F\xB3\nwork/sounds.html"},
        {"CR", "https://example.com/\xE9\x9F\xB3\rwork/sounds.html\r"},
        {"UTF-16 LE with BOM", utf16le},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        WriteFile("work/url.dat", c.Bytes);
        Choose(Form1->F2);
        Choose(Form1->P1);
        EXPECT_EQ(DocumentOpenerScript::TakeOpened(), QList<QUrl>({web, QUrl::fromLocalFile(manual)}));
    }
    EXPECT_TRUE(MessageBoxScript::TakeShown().isEmpty());

    // One line only: P1 says so and the program goes on; no file: the error box, and the program ends.
    WriteFile("work/url.dat", "https://example.com/\r\n");
    Choose(Form1->P1);
    EXPECT_TRUE(DocumentOpenerScript::TakeOpened().isEmpty());
    auto shown = MessageBoxScript::TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Text, Messages::MissingLink(QStringLiteral("work/url.dat"), 2));
    EXPECT_TRUE(Form1->isVisible());

    // A line that names nothing, and a file far too large (read no further than its bound): a box,
    // nothing opened, the program goes on.
    const struct {
        const char* What;
        QByteArray Bytes;
        QString Message;
    } unusable[] = {
        {"an empty first line", "\r\nwork/sounds.html\r\n", Messages::UnusableLink(QStringLiteral("work/url.dat"), 1)},
        {"a NUL character", QByteArray("https://example.com/\0x\r\n", 24),
         Messages::UnusableLink(QStringLiteral("work/url.dat"), 1)},
        {"8 MB", QByteArray(8 * 1024 * 1024, 'x'),
         QStringLiteral("ファイル「work/url.dat」は大きすぎるため読み込めません（上限65536バイト）。")},
    };
    for (const auto& c : unusable) {
        SCOPED_TRACE(c.What);
        WriteFile("work/url.dat", c.Bytes);
        Choose(Form1->F2);
        EXPECT_TRUE(DocumentOpenerScript::TakeOpened().isEmpty());
        shown = MessageBoxScript::TakeShown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].Text, c.Message);
        EXPECT_TRUE(Form1->isVisible());
    }
    QFile::remove(ProgramPath("work/url.dat"));
    Choose(Form1->F2);
    shown = MessageBoxScript::TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Text, Messages::Ending());
    EXPECT_FALSE(Form1->isVisible());
}
