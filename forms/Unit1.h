#pragma once

#include "platform/DateTime.h"
#include "storage/AlarmKind.h"
#include "storage/AlarmSounds.h"
#include "ui_Unit1.h"

#include <QMainWindow>
#include <QStringList>

class QMenu;
class TrayIcon;

// The main window, where alarms are set up, and the owner of the program's run-time state.
class TForm1 : public QMainWindow, public Ui::TForm1 {
    Q_OBJECT
public:
    // Does the start-up work: working directory, logon flag, alarm list, autostart entry.
    // Throws the fatal start-up error for a missing required file, and Exception for a damaged one.
    explicit TForm1(QWidget* owner = nullptr);
    ~TForm1() override;

    // The stored lines as one text, each line followed by CR LF.
    QString GetAlarmListText() const;

    // Run-time state, read and written directly by the other windows.
    bool FFirstShowDone = false;
    bool FResumeAtLogon = false;
    AlarmKind FAlarmKind = akOnce;
    int FAlarmCount = 0;
    int FRingSeconds = 0;
    TDateTime FAlarmDateTime = 0;
    QStringList FAlarmLines;
    // The sounds of the eleven volume levels: whether they are built in, their sources and the pack's images.
    AlarmSounds FSounds;

    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* N3 = nullptr;
    QAction* N4 = nullptr;
    QAction* N5 = nullptr;
    TrayIcon* TrayIcon1 = nullptr;

public slots:
    void X1Click();
    void S1Click();
    void A1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetUpWindow();
    void SetUpMenus();
    void RestoreStoredAlarms();
    void FormShow();
    void SetDeleteAllEnabled(bool enabled);
};

extern TForm1* Form1;
