// Measures the alarm engine in the real windows, with the real clock:
//   start   time to the first visible main window with 0 and with 1,000 stored alarms;
//   memory  resident memory per armed alarm (1,000 armed alarms against none);
//   idle    CPU of the process over 60 s with 1,000 armed alarms (or as many as the next argument
//           says) and the silent notifier;
//   silent  (alone) CPU over 60 s of the silent replay and nothing else, on the SDL driver chosen;
//   popup   with 1,000 armed alarms, 100 of them due in the same (next) minute: each pop-up's
//           distance from its alarm time.
// Run from the build folder, e.g. SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen bench/alarm_engine_bench all
// ("all" runs start, memory, idle and popup).
#include "app/Startup.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "platform/ProgramFolder.h"
#include "platform/widgets/Application.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int kAlarms = 1000;

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// The CPU time of the whole process, all threads: what /proc/PID/stat's utime + stime count, but to the
// nanosecond instead of the clock tick (10 ms, a sixth of the budget over 60 s).
double CpuSeconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
}

void RunEventLoopFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A program folder whose list holds count daily alarms at times of day far from now, and the
// extra lines given.
struct ProgramFolderWithAlarms {
    QTemporaryDir Root;

    ProgramFolderWithAlarms(int count, const QByteArray& extra = {}) {
        QDir(Root.path()).mkpath(QStringLiteral("work"));
        Write("work/startup.dat", "false\r\n");
        Write("work/startup", "#!/bin/sh\n");
        QByteArray lines;
        const QTime far = QTime::currentTime().addSecs(12 * 3600);
        for (int i = 0; i < count; ++i)
            lines += QStringLiteral("1,1899/12/30 %1:00.000,15,5,\"アラーム%2\"\r\n")
                         .arg(far.addSecs(60 * (i % 60)).toString(QStringLiteral("hh:mm")))
                         .arg(i)
                         .toUtf8();
        Write("work/alarm_notification_list.dat", lines + extra);
        SetProgramFolderForTest(Root.path());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Root.filePath(QStringLiteral("config"))));
    }

    void Write(const char* name, const QByteArray& bytes) {
        QFile file(Root.filePath(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
};

void CreateWindows() {
    Form1 = new TForm1();
    Form2 = new TForm2();
}

void DestroyWindows() {
    delete std::exchange(Form2, nullptr);
    delete std::exchange(Form1, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ArmAll() {
    for (TForm3* notifier : Form1->FNotifiers)
        notifier->Arm();
}

double StartMs(int alarms) {
    ProgramFolderWithAlarms folder(alarms);
    QElapsedTimer clock;
    clock.start();
    CreateWindows();
    Form1->show();
    while (!Form1->isVisible() || !Form1->windowHandle() || !Form1->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    DestroyWindows();
    return ms;
}

void Start() {
    std::vector<double> none, many;
    for (int run = 0; run < 5; ++run) {
        none.push_back(StartMs(0));
        many.push_back(StartMs(kAlarms));
    }
    std::sort(none.begin(), none.end());
    std::sort(many.begin(), many.end());
    std::printf("start: median %.1f ms with no alarm, %.1f ms with %d alarms (ratio %.2f)\n", none[2], many[2], kAlarms,
                many[2] / none[2]);
}

void Memory() {
    ProgramFolderWithAlarms empty(0);
    CreateWindows();
    ArmAll();
    RunEventLoopFor(2000);
    const long before = ResidentKiB();
    DestroyWindows();
    ProgramFolderWithAlarms full(kAlarms);
    CreateWindows();
    ArmAll();
    RunEventLoopFor(2000);
    const long after = ResidentKiB();
    std::printf("memory: RSS %ld KiB with no alarm, %ld KiB with %d armed: %.1f KB per alarm\n", before, after, kAlarms,
                double(after - before) * 1024.0 / 1000.0 / kAlarms);
    DestroyWindows();
}

// The process's CPU over 60 s of running with this many alarms, armed or not, after 2 s to settle.
double CpuPercentOver60s(int alarms, bool arm) {
    ProgramFolderWithAlarms folder(alarms);
    CreateWindows();
    if (arm)
        ArmAll();
    RunEventLoopFor(2000);
    const double before = CpuSeconds();
    RunEventLoopFor(60'000);
    const double used = CpuSeconds() - before;
    DestroyWindows();
    return used / 60.0 * 100.0;
}

void Idle(int alarms) {
    std::printf("idle: %.3f %% of a core over 60 s with %d armed alarms and the silent notifier\n",
                CpuPercentOver60s(alarms, true), alarms);
}

// The silent notifier alone (no alarm): what the silent replay costs while nothing sounds.
void Silent() {
    std::printf("silent: %.3f %% of a core over 60 s with the silent replay running\n", CpuPercentOver60s(0, false));
}

// Records when each notifier is shown.
class ShowRecorder : public QObject {
public:
    std::vector<std::pair<TForm3*, QDateTime>> Shown;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            Shown.emplace_back(static_cast<TForm3*>(watched), QDateTime::currentDateTime());
        return false;
    }
};

void Popup() {
    // Due at the start of the next minute that is at least 20 s away.
    QDateTime due = QDateTime::currentDateTime().addSecs(80);
    due.setTime(QTime(due.time().hour(), due.time().minute()));
    QByteArray extra;
    for (int i = 0; i < 100; ++i)
        extra += QStringLiteral("3,%1,0,0,\"同時%2\"\r\n")
                     .arg(due.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz")))
                     .arg(i)
                     .toUtf8();
    ProgramFolderWithAlarms folder(kAlarms - 100, extra);
    CreateWindows();
    ShowRecorder recorder;
    for (TForm3* notifier : Form1->FNotifiers)
        notifier->installEventFilter(&recorder);
    ArmAll();
    RunEventLoopFor(int(QDateTime::currentDateTime().msecsTo(due)) + 3000);
    std::vector<qint64> offsets;
    for (const auto& [notifier, at] : recorder.Shown)
        offsets.push_back(due.msecsTo(at));
    std::sort(offsets.begin(), offsets.end());
    if (offsets.empty())
        std::printf("popup: no alarm popped up\n");
    else
        std::printf("popup: %zu of 100 popped up, from %+lld ms to %+lld ms of their alarm time (median %+lld ms)\n",
                    offsets.size(), offsets.front(), offsets.back(), offsets[offsets.size() / 2]);
    DestroyWindows();
}

} // namespace

int main(int argc, char* argv[]) {
    Application app(argc, argv);
    SetUpApplication(app);
    const std::string what = argc > 1 ? argv[1] : "all";
    if (what == "start" || what == "all")
        Start();
    if (what == "memory" || what == "all")
        Memory();
    if (what == "idle" || what == "all")
        Idle(argc > 2 ? std::atoi(argv[2]) : kAlarms);
    if (what == "popup" || what == "all")
        Popup();
    if (what == "silent")
        Silent();
    return 0;
}
