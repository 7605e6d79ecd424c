#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class TForm1;
class TForm3;

// The resume after a logon start, as a sequence of steps that the event loop runs one pause apart:
// every restored alarm is armed at once; each one's window is then shown for about half a second; then
// the main window goes into the tray and the silent notifier is armed. Nothing waits on the stack, so the program
// answers meanwhile (the main window, the list, an alarm that comes due), and Stop (the program ends) runs no further
// step.
class LogonResume : public QObject {
public:
    // The restored alarms are those of the stored lines, at the front of the notifiers.
    explicit LogonResume(TForm1* form);

    void Start();
    // No further step runs; the object goes.
    void Stop();
    bool Stopped() const { return FStopped; }

private:
    // The next step, after a pause, unless the resume has stopped by then.
    void After(int milliseconds, std::function<void()> step);
    void ShowNext();
    void Finish();

    TForm1* FForm;
    QList<QPointer<TForm3>> FRestored; // a removed alarm's window is gone, and skipped
    qsizetype FNext = 0;
    bool FStopped = false;
};
