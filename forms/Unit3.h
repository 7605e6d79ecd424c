#pragma once

#include "forms/NotifierLife.h"
#include "platform/DateTime.h"
#include "platform/SoundChannel.h"
#include "platform/TickTimer.h"
#include "storage/AlarmKind.h"
#include "ui_Unit3.h"

#include <QDialog>

class DesktopNotification;

// The notification window of one alarm (a notifier). Hidden while it watches for its alarm time,
// it pops up on top of every window when the time comes, blinks its bell and rings once a second for
// the ringing time, and shows the notification text until the user closes it. The same class is the
// Confirm command's preview (index -1) and the main window's silent notifier, which is never shown and
// replays the silent sound once a second without cutting into any other sound.
//
// A thousand alarms may wait at once, so a notifier holds no controls until it is first shown (or
// CreateControls is called): until then Label1, Memo1 and the others are null and the notifier is a
// bare object with its state and its timer.
class TForm3 : public QDialog, public Ui::TForm3 {
    Q_OBJECT
public:
    explicit TForm3(QWidget* owner = nullptr);

    // Builds the window's controls from its layout, once; showing the window does it too.
    void CreateControls();
    bool HasControls() const { return Label1 != nullptr; }
    // Frees the controls and the native window of a hidden notifier; showing it builds them again.
    void ReleaseWindow();
    // The notification text (CR LF line breaks), empty when none was given.
    const QString& Text() const { return FText; }
    void setVisible(bool visible) override;
    // Shown as a stored alarm brought back by the logon resume: a screen reader is told so, not that
    // an alarm goes off. The window takes no focus (the user may be typing elsewhere at the login) and
    // nothing in it can be pressed. drawn runs once the window is on screen drawn, or after
    // kRestoredShowTimeoutMs; never once context is gone.
    void ShowRestored(QObject* context, std::function<void()> drawn);
    static constexpr int kRestoredShowTimeoutMs = 5000;
    // On screen as a restored window (not as its alarm).
    bool ShownRestored() const { return FRestored && isVisible(); }
    // Hidden, waiting for its alarm time: what the logon resume may show as restored.
    bool WaitingHidden() const { return FLife.Waiting() && !isVisible(); }

    // The sound source names where the sound comes from (a built-in sound or a pack's image), so
    // no separate module is passed along; the built-in flag is kept as the window's own record.
    void SetupAlarm(int index, AlarmKind kind, const QString& text, const SoundSource& sound, int ringSeconds,
                    bool builtIn, TDateTime alarmTime);
    void SetupTimerAlarm(int index, bool builtIn, const QString& text, const SoundSource& sound, int ringSeconds,
                         TDateTime duration);
    void SetupRinging(bool builtIn, int ringSeconds, const QString& text, const SoundSource& sound);
    void SetSilentSound(bool builtIn, const SoundSource& sound);
    void SetTimerStart(TDateTime start);
    void SetIndex(int index);
    AlarmKind GetKind() const { return FLife.Kind(); }
    // Whether the alarm has a line in the stored list (a daily, weekday or on-date alarm).
    bool IsStored() const { return IsStoredKind(GetKind()); }
    // Where the alarm is in its life: the kind, times and stage it carries.
    const NotifierLife& Life() const { return FLife; }
    void RequestAbort();
    // Takes back an abort whose removal failed: the alarm goes on (its timer as it was).
    void UndoAbort(bool timerWasEnabled);
    void Arm();
    // The classic deferred release: the window goes once control is back in the event loop, never
    // inside a handler of its own that may still be running; it gets no further ticks meanwhile.
    void Release();

    TickTimer* Timer1 = nullptr;

    // What the window is to the main window and the list (its life is in FLife).
    int FIndex = -1;
    QString FTimerText;
    SoundSource FRingSound;
    SoundSource FSilentSound;
    bool FSoundIsResource = false;

public slots:
    void Timer1Timer();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    void FormShow();
    // The main window's silent notifier, which replays the silent sound and is never an alarm.
    bool IsSilentReplay() const { return !FSilentSound.IsNull(); }
    void ReplaySilence();
    void SetStatus(const QString& status);
    void Describe();
    void ShowText();
    // Carries out what a tick or a press changed in the alarm's life.
    void Carry(const NotifierLife::Change& change);
    void PrepareToRing();
    void PopUp();
    void PlaceInCascade();
    // The desktop's notification of the alarm, where its window is kept from the front; withdrawn once
    // the alarm is stopped or closed.
    void TellTheDesktop();
    void WithdrawTheNotice();
    void ShowAsPassed(bool cutShort);
    void OfferClose();
    void EndRinging();
    void RingTick(const NotifierLife::Change& ring);
    void ShowWhetherHeard(bool heard);
    void SetTimerCell(const QString& remaining);
    void ResetForNextFiring();

    QString FNoAlarmText;   // Label1's first text, which a repeating alarm shows again when it re-arms
    bool FRestored = false; // shown by the logon resume
    QString FText;
    int FCascadeStep = 0; // the window's place in the cascade of alarms on screen
    DesktopNotification* FNotice = nullptr;
    NotifierLife FLife;
};
