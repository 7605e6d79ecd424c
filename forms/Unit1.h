#pragma once

#include "platform/DateTime.h"
#include "storage/AlarmKind.h"
#include "storage/AlarmSounds.h"
#include "ui_Unit1.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <vector>

class LogonResume;
class QMenu;
class TForm3;
class TrayIcon;

// The main window, where alarms are set up, and the owner of the program's run-time state: one notifier
// per alarm (position i is alarm i and list row i + 1), the stored lines (one per stored alarm, in the
// order of their notifiers), the sounds. The list window's rows only show them.
class TForm1 : public QMainWindow, public Ui::TForm1 {
    Q_OBJECT
public:
    // The first showing at the start: the window, or at a logon start on Wayland itself none (see there).
    void ShowAtStart();
    // Does the start-up work: working directory, logon flag, sounds, alarm list, a notifier for every
    // stored alarm, the autostart entry and the silent notifier. Throws the fatal start-up error for a
    // missing required file, and Exception for a damaged one.
    explicit TForm1(QWidget* owner = nullptr);
    ~TForm1() override;

    // The number of alarms: that of the notifiers, never kept apart from them.
    int FAlarmCount() const { return int(FNotifiers.size()); }

    // Removes alarm index everywhere (notifier, later indexes, stored line and file, autostart entry
    // with the last stored line, list row); -1 releases the Confirm preview only. A file that cannot
    // be written throws Exception before anything changed: the alarm stays, as the file keeps it.
    void RemoveAlarm(int index);
    // The position of alarm index's line among the stored lines; -1 for an alarm that is not stored.
    int StoredLineOf(int index) const;
    // Stops the notifier of alarm index, and ends the wait of a closed daily or weekday alarm.
    void AbortNotifier(int index);

    // Run-time state, read and written directly by the other windows.
    bool FFirstShowDone = false;
    bool FResumeAtLogon = false;
    bool FLevelChanged = false;
    bool FClosingByProgram = false;
    AlarmKind FAlarmKind = akOnce;
    int FRingSeconds = 0;
    std::vector<TForm3*> FNotifiers;
    TDateTime FAlarmDateTime = 0;
    TForm3* FPreviewNotifier = nullptr;
    TForm3* FSilentNotifier = nullptr;
    QPointer<QWidget> FFocusWhenHidden; // the focus when the window went into the tray
    QStringList FAlarmLines;
    // The sounds of the eleven volume levels: whether they are built in, their sources and the pack's images.
    AlarmSounds FSounds;

    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* N3 = nullptr;
    QAction* N4 = nullptr;
    QAction* N5 = nullptr;
    TrayIcon* TrayIcon1 = nullptr;
    // A logon start that finds no tray waits this long, hidden, for the panel the login starts beside it.
    static constexpr int kTrayWaitMs = 30000;
    QTimer* FTrayWait = nullptr;
    // The resume after a logon start, while it runs.
    QPointer<LogonResume> FResume;

public slots:
    void Edit1Change();
    void Edit3Change();
    void Edit1Exit(UpDown* upDown);
    void UpDown1ChangingEx(UpDown* upDown, bool& allowChange);
    void UpDown1Click(UpDown* upDown);
    void RadioGroup1Click();
    void ComboBox1Change(int index);
    void DateTimePicker1Enter();
    void N3Click();
    void RadioGroup2Click();
    void TrackBar1Change();
    void TrackBar1Tracking();
    void Label6MouseDown();
    void Label7MouseDown();
    void Label6MouseUp();
    void Button1Click();
    void Button2Click();
    void X1Click();
    void S1Click();
    void A1Click();
    void D1Click();
    void TrayIcon1Click();
    void TrayAppeared();
    void TrayWaitOver();
    void M1Click();
    void F2Click(QAction* sender);
    void ResumeFromLogon();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class LogonResume;
    void SetUpWindow();
    void SetUpMenus();
    void SetUpInputs();
    void SetUpLevels();
    void SetButtonsEnabled(bool enabled, const QString& missing = QString());
    bool ClockFieldsValid();
    void CheckDate();
    void SetNumberInput(UpDown* upDown, QLabel* label, bool enabled);
    void ShowRepeatChoice();
    void PlayLevelPreview();
    void SetNoRinging();
    void RestoreStoredAlarms();
    void CreateSilentNotifier();
    void ShowLevelCaption(int level);
    void FormShow();
    void FormDestroy();
    void SetDeleteAllEnabled(bool enabled);
    void HideToTray(bool waitForTray = false);
    void CloseByProgram();
    void OpenPage(const QUrl& url);
    void EndWithError();
    void AbortAllNotifiers();
    QString MemoText() const;
    SoundSource LevelSound() const;
    void TakeBackNewAlarm(bool stored, bool rewriteFile);
    void ResetInputs();
};

extern TForm1* Form1;
