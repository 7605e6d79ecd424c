// The sound channel against a real sound server (PulseAudio with a null sink): when it holds a stream
// on the server, and a server that goes away while the program runs and comes back, after which the
// next alarm must be heard, as the server's own recording of its sink shows.
#include "platform/SoundChannel.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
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

// The server's streams, one line each: index, sink, client, format.
QStringList Streams(const PulseServer& server) {
    QProcess list;
    list.start(QStringLiteral("pactl"), {"--server=unix:" + server.Socket(), "list", "short", "sink-inputs"});
    list.waitForFinished();
    return QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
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

TEST_F(SoundServer, AnIdleChannelHoldsNoStreamAndAnAlarmPlaysOnTheOneTheReplayKeptOpen) {
    SoundChannel channel;
    channel.PlayNoStop(kSilence);
    EXPECT_EQ(Streams(FServer), QStringList()) << "no sound is near, yet the server has a stream to serve";
    channel.KeepOutputOpenFor(60'000);
    channel.PlayNoStop(kSilence);
    const QStringList kept = Streams(FServer);
    ASSERT_EQ(kept.size(), 1);
    // The alarm does not wait for the output to be opened again: same stream, and it is heard.
    SinkRecorder recorder(FServer.Socket());
    channel.Play(kLevel10);
    EXPECT_EQ(Streams(FServer), kept);
    EXPECT_TRUE(recorder.HearsSoundWithin(3'000));
}

TEST_F(SoundServer, TheFirstAlarmAfterTheServerCameBackIsHeard) {
    SoundChannel channel;
    // An alarm is near: the silent replay holds the output through the server's absence.
    channel.KeepOutputOpenFor(120'000);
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
