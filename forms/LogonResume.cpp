#include "forms/LogonResume.h"

#include "forms/Unit1.h"
#include "forms/Unit3.h"
#include "platform/Pause.h"

namespace {

constexpr int kSettleMs = 500;     // before the first step: the login's own windows come up
constexpr int kShownMs = 500;      // each restored window on screen
constexpr int kBeforeTrayMs = 250; // after the last one, before the main window goes
} // namespace

LogonResume::LogonResume(TForm1* form) : QObject(form), FForm(form) {
    for (TForm3* notifier : form->FNotifiers)
        if (notifier->IsStored())
            FRestored << notifier;
}

void LogonResume::After(int milliseconds, std::function<void()> step) {
    PauseThen(this, milliseconds, [this, step = std::move(step)] {
        if (!FStopped)
            step();
    });
}

// Every restored alarm is armed as the resume begins: one due while the windows are shown in turn
// (with hundreds of stored alarms the turns take minutes) pops up on time as the alarm, whatever its
// place in the list.
void LogonResume::Start() {
    for (const QPointer<TForm3>& notifier : FRestored)
        notifier->Arm();
    After(kSettleMs, [this] {
        if (FForm->FAlarmLines.isEmpty()) {
            FForm->CloseByProgram();
            return;
        }
        // Without the main window on screen (a logon start on Wayland itself) no window is shown.
        if (!FForm->isVisible())
            FNext = FRestored.size();
        ShowNext();
    });
}

void LogonResume::Stop() {
    FStopped = true;
    deleteLater();
}

// One restored window: shown once it is on screen drawn, for its moment; then hidden and its window
// freed. One whose alarm has come meanwhile is on screen as the alarm, and keeps its window.
void LogonResume::ShowNext() {
    while (FNext < FRestored.size() && (!FRestored[FNext] || !FRestored[FNext]->WaitingHidden()))
        ++FNext;
    if (FNext == FRestored.size()) {
        After(kBeforeTrayMs, [this] { Finish(); });
        return;
    }
    const QPointer<TForm3> notifier = FRestored[FNext++];
    notifier->ShowRestored(this, [this, notifier] {
        After(kShownMs, [this, notifier] {
            if (notifier && notifier->ShownRestored()) {
                notifier->hide();
                notifier->ReleaseWindow();
            }
            ShowNext();
        });
    });
}

void LogonResume::Finish() {
    FForm->HideToTray(true);
    FForm->setAttribute(Qt::WA_ShowWithoutActivating, false);
    FForm->FSilentNotifier->Arm();
    Stop();
}
