// The sound channel against a real sound server (PulseAudio with a null sink): the buffers its streams
// ask of the server, and a server that goes away while the program runs and comes back, after which
// the next alarm must be heard, as the server's own recording of its sink shows.
#include "platform/SoundChannel.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A private PulseAudio server with a null sink, on a socket of its own.
class PulseServer {
public:
    explicit PulseServer(const QString& folder) : FFolder(folder) {}
    ~PulseServer() { Kill(); }

    QString Socket() const { return FFolder + QStringLiteral("/native"); }

    bool Start() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), FFolder);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), FFolder);
        FServer.setProcessEnvironment(environment);
        FServer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FServer.start(QStringLiteral("pulseaudio"),
                      {"-n", "--daemonize=no", "--exit-idle-time=-1", "--log-level=error", "-L", "module-null-sink",
                       "-L", "module-native-protocol-unix socket=" + Socket()});
        if (!FServer.waitForStarted())
            return false;
        // Up once it answers a client.
        const QDeadlineTimer deadline(20'000);
        while (!deadline.hasExpired()) {
            QProcess info;
            info.start(QStringLiteral("pactl"), {"--server=unix:" + Socket(), "info"});
            if (info.waitForFinished() && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0)
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // As a crash or an update ends it: at once, with every client cut off.
    void Kill() {
        if (FServer.state() == QProcess::NotRunning)
            return;
        FServer.kill();
        FServer.waitForFinished();
    }

private:
    QString FFolder;
    QProcess FServer;
};

// Records what the server's null sink plays, from its monitor source.
class SinkRecorder {
public:
    explicit SinkRecorder(const QString& socket) {
        FRecorder.start(QStringLiteral("parec"), {"--server=unix:" + socket, "-d", "null.monitor", "--raw",
                                                  "--format=s16le", "--channels=2", "--rate=44100"});
        FRecorder.waitForStarted();
    }
    ~SinkRecorder() {
        FRecorder.kill();
        FRecorder.waitForFinished();
    }

    // Whether a sample that is not silence reaches the sink within the time.
    bool HearsSoundWithin(int milliseconds) {
        const QDeadlineTimer deadline(milliseconds);
        while (FRecorder.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 0)))) {
            const QByteArray data = FRecorder.readAll();
            for (qsizetype i = 0; i + 1 < data.size(); i += 2)
                if (qAbs(qint16(quint8(data[i]) | quint8(data[i + 1]) << 8)) > 64)
                    return true;
            if (deadline.hasExpired())
                break;
        }
        return false;
    }

private:
    QProcess FRecorder;
};

const SoundSource kLevel10{QStringLiteral("ALARM_SOUND_LEVEL10"), nullptr};
const SoundSource kSilence{QStringLiteral("ALARM_SOUND_LEVEL0"), nullptr};

// The program's own pace: a ringing alarm starts its sound once a second, and the silent notifier
// replays silence once a second; the server's absence has to last through real seconds of both.
void RingFor(SoundChannel& channel, int seconds) {
    for (int second = 0; second < seconds; ++second) {
        channel.Play(kLevel10);
        channel.PlayNoStop(kSilence);
        QThread::msleep(1000);
    }
    channel.Stop();
}

void SilentReplayFor(SoundChannel& channel, int seconds) {
    for (int second = 0; second < seconds; ++second) {
        channel.PlayNoStop(kSilence);
        QThread::msleep(1000);
    }
}

} // namespace

// The buffer of the one playing stream, as the server has it, in microseconds; -1 without one.
qint64 StreamBufferUsec(const PulseServer& server) {
    QProcess list;
    list.start(QStringLiteral("pactl"), {"--server=unix:" + server.Socket(), "list", "sink-inputs"});
    list.waitForFinished();
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Buffer Latency: (\\d+) usec")).match(QString::fromUtf8(list.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// A private server, which the channel's clients talk to alone: no server is started on demand while
// it is away.
class SoundServer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FFolder.isValid());
        ASSERT_TRUE(FServer.Start()) << "pulseaudio did not start";
        QFile config(FFolder.filePath(QStringLiteral("client.conf")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("autospawn = no\n");
        config.close();
        qputenv("PULSE_CLIENTCONFIG", config.fileName().toUtf8());
        qputenv("PULSE_SERVER", ("unix:" + FServer.Socket()).toUtf8());
        qputenv("SDL_AUDIODRIVER", "pulseaudio");
    }

    QTemporaryDir FFolder;
    PulseServer FServer{FFolder.path()};
};

TEST_F(SoundServer, TheSilentReplayAsksForSecondsOfBufferAndAnAlarmForAFraction) {
    SoundChannel::PrepareEnvironment(); // as the program's main does
    SoundChannel channel;
    channel.PlayNoStop(kSilence);
    // Seconds of buffer: the server wakes a few times a second for it instead of about fifty.
    EXPECT_GE(StreamBufferUsec(FServer), 2'000'000);
    channel.Play(kLevel10);
    // An alarm's sound is not queued behind seconds of silence.
    const qint64 prompt = StreamBufferUsec(FServer);
    EXPECT_GE(prompt, 0);
    EXPECT_LE(prompt, 150'000);
    SinkRecorder recorder(FServer.Socket());
    channel.Play(kLevel10);
    EXPECT_TRUE(recorder.HearsSoundWithin(3'000));
}

TEST_F(SoundServer, TheFirstAlarmAfterTheServerCameBackIsHeard) {
    SoundChannel channel;
    {
        SinkRecorder recorder(FServer.Socket());
        channel.Play(kLevel10);
        ASSERT_TRUE(recorder.HearsSoundWithin(5'000)) << "no sound reached the server's sink";
        channel.Play(kLevel10); // the next ring second, cut off by the server's end
    }

    // The server goes while the alarm rings, and is back 10 s later.
    FServer.Kill();
    RingFor(channel, 4);
    SilentReplayFor(channel, 6);
    ASSERT_TRUE(FServer.Start()) << "pulseaudio did not start again";
    SilentReplayFor(channel, 3);

    SinkRecorder recorder(FServer.Socket());
    channel.Play(kLevel10);
    EXPECT_TRUE(recorder.HearsSoundWithin(3'000)) << "the alarm after the server came back was not heard";
}
