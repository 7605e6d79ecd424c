// Measures the sound channel: the time from a play request to the first sample handed to the device,
// for a built-in level and for an in-memory (pack) sound, first and cached; and the process's CPU time
// while the device is open and idle. Run with the driver to measure, e.g. SDL_AUDIODRIVER=dummy.
#include "platform/SoundChannel.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double LatencyMs(SoundChannel& channel, const SoundSource& source) {
    const auto before = std::chrono::steady_clock::now();
    channel.Play(source);
    while (channel.FirstSampleTime() < before)
        QThread::usleep(100);
    return std::chrono::duration<double, std::milli>(channel.FirstSampleTime() - before).count();
}

void Report(const char* what, SoundChannel& channel, const SoundSource& source) {
    std::vector<double> runs;
    for (int i = 0; i < 20; ++i) {
        runs.push_back(LatencyMs(channel, source));
        QThread::msleep(30);
    }
    const double first = runs.front();
    std::sort(runs.begin() + 1, runs.end());
    std::printf("%-22s first %.2f ms, cached median %.2f ms, max %.2f ms\n", what, first, runs[runs.size() / 2],
                runs.back());
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SoundChannel& channel = SoundChannel::Instance();
    if (!channel.OpenOutputNow()) {
        std::printf("no audio device\n");
        return 1;
    }
    QFile file(QStringLiteral(SOUND_DIR "/alarm_sound_level7.wav"));
    file.open(QIODevice::ReadOnly);
    const QByteArray pack = file.readAll();
    Report("built-in level 10", channel, {QStringLiteral("ALARM_SOUND_LEVEL10"), nullptr});
    Report("pack sound (memory)", channel, {QString(), &pack});

    channel.Stop();
    QThread::msleep(200);
    const double cpuBefore = CpuSeconds();
    QThread::sleep(5);
    std::printf("idle open device: %.2f %% of one core over 5 s\n", (CpuSeconds() - cpuBefore) / 5.0 * 100.0);
    return 0;
}
