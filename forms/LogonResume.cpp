#include "forms/LogonResume.h"

#include "forms/Unit1.h"
#include "forms/Unit3.h"
#include "platform/Pause.h"

#include <algorithm>

namespace {

constexpr int kSettleMs = 500;     // before the first step: the login's own windows come up
constexpr int kShownMs = 500;      // each restored window on screen
constexpr int kBeforeTrayMs = 250; // after the last one, before the main window goes
} // namespace

LogonResume::LogonResume(TForm1* form) : QObject(form), FForm(form) {
    const qsizetype stored = std::min<qsizetype>(form->FAlarmLines.size(), form->FAlarmCount);
    for (qsizetype i = 0; i < stored; ++i)
        FRestored << form->FNotifiers[size_t(i)];
}

void LogonResume::After(int milliseconds, std::function<void()> step) {
    PauseThen(this, milliseconds, [this, step = std::move(step)] {
        if (!FStopped)
            step();
    });
}

void LogonResume::Start() {
    After(kSettleMs, [this] {
        if (FForm->FAlarmLines.isEmpty()) {
            FForm->CloseByProgram();
            return;
        }
        ShowNext();
    });
}

void LogonResume::Stop() {
    FStopped = true;
    deleteLater();
}

// One restored window: shown once it is on screen drawn, for its moment; then hidden, its window
// freed, and its alarm armed, so that an alarm due while the resume goes on pops up on time.
void LogonResume::ShowNext() {
    while (FNext < FRestored.size() && !FRestored[FNext])
        ++FNext;
    if (FNext == FRestored.size()) {
        After(kBeforeTrayMs, [this] { Finish(); });
        return;
    }
    const QPointer<TForm3> notifier = FRestored[FNext++];
    notifier->ShowRestored(this, [this, notifier] {
        After(kShownMs, [this, notifier] {
            if (notifier) {
                notifier->hide();
                notifier->ReleaseWindow();
                notifier->Arm();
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
