#pragma once

#include "forms/ABOUT.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "platform/Pause.h"
#include "platform/SoundChannel.h"
#include "platform/widgets/InputPolicy.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/UnseenWindowGuard.h"
#include "support/ProgramFolderFixture.h"

#include <QCoreApplication>
#include <memory>

// Creates the three windows as the program does, in the fixture's program folder (with a logon
// starter), with message boxes scripted, sounds recorded and pauses not waited for.
class WindowsFixture : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        WriteFile("work/startup", "#!/bin/sh\n");
        MessageBoxScript::TakeShown();
        SoundChannel::Instance().StartRecordingForTest();
        SetPauseObserverForTest([](int) {});
        // The windows' own tests press their buttons at once; the guard is tested on its own, with a
        // person who has pressed nothing before it.
        UnseenWindowGuard::SetGraceMsForTest(0);
        InputPolicy::Instance().ForgetPressesForTest();
    }

    void TearDown() override {
        AboutBox = nullptr;
        Form2 = nullptr;
        Form1 = nullptr;
        FAbout.reset();
        FList.reset();
        FMain.reset();
        // Windows released with deleteLater go now, before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetPauseObserverForTest({});
        UnseenWindowGuard::SetGraceMsForTest(UnseenWindowGuard::kGraceMs);
        ProgramFolderTest::TearDown();
    }

    void CreateWindows() {
        FMain = std::make_unique<TForm1>();
        Form1 = FMain.get();
        FList = std::make_unique<TForm2>();
        Form2 = FList.get();
        FAbout = std::make_unique<TAboutBox>();
        AboutBox = FAbout.get();
    }

    // Runs a menu command through the event loop, as a click does, so an error it throws is shown.
    static void Choose(QAction* item) {
        QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
        QCoreApplication::processEvents();
    }

    QString Shortcut() const { return ConfigPath(QStringLiteral("autostart/ネモリアの起動.desktop")); }

    QStringList Row(int row) const {
        QStringList cells;
        for (int column = 0; column < 5; ++column)
            cells << Form2->StringGrid1->Cells(column, row);
        return cells;
    }

private:
    std::unique_ptr<TForm1> FMain;
    std::unique_ptr<TForm2> FList;
    std::unique_ptr<TAboutBox> FAbout;
};
