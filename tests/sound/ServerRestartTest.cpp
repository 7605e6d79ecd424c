// The sound channel against real sound servers with a null sink, PulseAudio and PipeWire (with its
// PulseAudio server), each started by scripts/sound-server: when it holds a stream, a server that comes
// up after the program, and servers that crash and come back while an alarm rings and while the
// program is idle. Whether a sound was heard is what the server's own recording of its sink shows.
#include "platform/Clock.h"
#include "platform/SoundChannel.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A private server in a folder of its own; Kill ends it as a crash would.
class SoundServer {
public:
    SoundServer(QString kind, QString folder) : FKind(std::move(kind)), FFolder(std::move(folder)) {}
    ~SoundServer() { Kill(); }

    // Starts it and puts its clients' environment into this process's.
    bool Start() {
        FServer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FServer.start(QStringLiteral(SOUND_SERVER_SCRIPT), {FKind, FFolder});
        if (!FServer.waitForStarted())
            return false;
        const QDeadlineTimer deadline(30'000);
        QFile ready(FFolder + QStringLiteral("/ready"));
        while (!ready.exists()) {
            if (deadline.hasExpired() || FServer.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        if (!ready.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : ready.readAll().split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                FEnvironment[line.left(equals)] = line.mid(equals + 1);
        }
        for (const auto& [name, value] : FEnvironment)
            if (name != "MONITOR")
                qputenv(name.constData(), value);
        return true;
    }

    void Kill() {
        if (FServer.state() == QProcess::NotRunning)
            return;
        FServer.terminate();
        FServer.waitForFinished();
    }

    QString Address() const { return QString::fromUtf8(FEnvironment.at("PULSE_SERVER")); }
    QString Monitor() const { return QString::fromUtf8(FEnvironment.at("MONITOR")); }

    // The streams that play into the server, one line each.
    QStringList Streams() const {
        QProcess list;
        list.start(QStringLiteral("pactl"), {"--server=" + Address(), "list", "short", "sink-inputs"});
        list.waitForFinished();
        return QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Whether the server's sink is suspended, as an idle sink is after a few seconds.
    bool SinkSuspends() const {
        const QDeadlineTimer deadline(15'000);
        for (;;) {
            QProcess list;
            list.start(QStringLiteral("pactl"), {"--server=" + Address(), "list", "short", "sinks"});
            list.waitForFinished();
            if (list.readAll().contains("SUSPENDED"))
                return true;
            if (deadline.hasExpired())
                return false;
            QThread::msleep(100);
        }
    }

    bool StreamCountBecomes(qsizetype count) const {
        const QDeadlineTimer deadline(5'000);
        while (Streams().size() != count)
            if (deadline.hasExpired())
                return false;
            else
                QThread::msleep(50);
        return true;
    }

private:
    QString FKind;
    QString FFolder;
    QProcess FServer;
    std::map<QByteArray, QByteArray> FEnvironment;
};

// Records what the server's null sink plays, from its monitor source.
class SinkRecorder {
public:
    // A recorder asks the sink for a short latency unless told not to: a null sink then renders in
    // blocks of up to two seconds, as an output slow to start does.
    explicit SinkRecorder(const SoundServer& server, bool shortLatency = true) {
        QStringList arguments{"--server=" + server.Address(),
                              "-d",
                              server.Monitor(),
                              "--raw",
                              "--format=s16le",
                              "--channels=2",
                              "--rate=44100"};
        if (shortLatency)
            arguments << QStringLiteral("--latency-msec=20");
        FRecorder.start(QStringLiteral("parec"), arguments);
        // Recording once the first samples come: a suspended sink takes a second or more to resume.
        FRecorder.waitForReadyRead(5'000);
        FRecorder.readAll();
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

class ServerTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(FFolder.isValid());
        qunsetenv("SDL_AUDIODRIVER"); // the program's own choice of driver, as a user runs it
        Clock::SetForTest(QDateTime(QDate(2026, 12, 17), QTime(7, 0)));
        ASSERT_TRUE(FServer.Start()) << GetParam() << " did not start";
    }
    void TearDown() override { Clock::UseSystemClock(); }

    // One second of a ringing alarm on the channel's clock: its ring, then the silent replay.
    void RingASecond(SoundChannel& channel) {
        Clock::AdvanceForTest(1'000);
        channel.Play(kLevel10);
        channel.PlayNoStop(kSilence);
    }

    // Rings an alarm, a second at a time, until the sink hears it; false if it did not within the rings.
    bool HeardWithinRings(SoundChannel& channel, int rings) {
        SinkRecorder recorder(FServer);
        for (int ring = 0; ring < rings; ++ring) {
            RingASecond(channel);
            if (recorder.HearsSoundWithin(1'000))
                return true;
        }
        return false;
    }

    QTemporaryDir FFolder;
    SoundServer FServer{QString::fromUtf8(GetParam()), FFolder.path()};
};

} // namespace

TEST_P(ServerTest, AnIdleChannelHoldsNoStreamASoundOpensOneAndTheQuietClosesIt) {
    SoundChannel channel;
    channel.PlayNoStop(kSilence);
    EXPECT_TRUE(FServer.StreamCountBecomes(0)) << "the silent replay alone holds a stream";
    {
        SinkRecorder recorder(FServer);
        channel.Play(kLevel10);
        EXPECT_TRUE(recorder.HearsSoundWithin(3'000)) << "the sound did not reach the sink";
    }
    EXPECT_TRUE(FServer.StreamCountBecomes(1));
    channel.Stop();
    Clock::AdvanceForTest(5'000);
    channel.CloseWhenQuiet();
    EXPECT_TRUE(FServer.StreamCountBecomes(0)) << "the output stayed open after the quiet";
}

TEST_P(ServerTest, AServerThatComesUpAfterTheProgramIsUsedByTheNextRing) {
    FServer.Kill();
    SoundChannel channel;
    RingASecond(channel);
    RingASecond(channel);
    EXPECT_FALSE(channel.IsOpen());
    ASSERT_TRUE(FServer.Start());
    // The retry waits a couple of seconds after the latest failure, and no longer.
    EXPECT_TRUE(HeardWithinRings(channel, 3)) << "the alarm stayed silent after the server came up";
}

TEST_P(ServerTest, AServerThatCrashesWhileAnAlarmRingsIsUsedAgainOnceItIsBack) {
    SoundChannel channel;
    ASSERT_TRUE(HeardWithinRings(channel, 1));
    FServer.Kill();
    for (int second = 0; second < 4; ++second)
        RingASecond(channel);
    ASSERT_TRUE(FServer.Start());
    EXPECT_TRUE(HeardWithinRings(channel, 3)) << "the alarm stayed silent after the server came back";
}

// An output whose server takes its time to ask for the first samples is not taken for a lost one: the
// sound comes. On PulseAudio a suspended null sink wakes for a new stream into a block of two seconds
// before it asks for anything, as slow as a Bluetooth headset resuming.
TEST_P(ServerTest, AnOutputSlowToStartIsHeardAndNotTakenForLost) {
    if (QString::fromUtf8(GetParam()) != u"pulseaudio")
        GTEST_SKIP() << "PipeWire's null sink asks for samples at once";
    ASSERT_TRUE(FServer.SinkSuspends()) << "the idle sink was not suspended";
    SoundChannel channel;
    channel.Play(kLevel10);
    QThread::msleep(300);
    SinkRecorder recorder(FServer, false);
    // The silent replay looks at the output every quarter second meanwhile, on the channel's clock.
    bool heard = false;
    for (int quarter = 0; quarter < 16 && !heard; ++quarter) {
        Clock::AdvanceForTest(250);
        channel.PlayNoStop(kSilence);
        heard = recorder.HearsSoundWithin(250);
    }
    EXPECT_TRUE(heard) << "the sound of an output slow to start was lost";
}

// A crash some seconds before an alarm, the server back before it, again and again: the alarm is heard
// every time.
TEST_P(ServerTest, AServerThatCrashesWhileIdleIsUsedByTheNextAlarm) {
    SoundChannel channel;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(HeardWithinRings(channel, 1));
        channel.Stop();
        Clock::AdvanceForTest(6'000);
        channel.CloseWhenQuiet();
        FServer.Kill();
        Clock::AdvanceForTest(6'000);
        channel.PlayNoStop(kSilence);
        ASSERT_TRUE(FServer.Start());
        Clock::AdvanceForTest(14'000);
        channel.PlayNoStop(kSilence);
    }
    EXPECT_TRUE(HeardWithinRings(channel, 1));
}

// A driver setting that cannot sound (a driver that does not exist, a PulseAudio server address that
// leads nowhere) is tried first, then the others: the alarm is heard on the server that is there.
TEST_P(ServerTest, AnAlarmIsHeardDespiteASettingThatCannotSound) {
    for (const auto& [name, value] : {std::pair{"SDL_AUDIODRIVER", "no_such_driver"},
                                      std::pair{"PULSE_SERVER", "unix:/nonexistent/pulse/native"}}) {
        SCOPED_TRACE(name);
        if (GetParam() == std::string("pulseaudio") && std::string(name) == "PULSE_SERVER")
            continue; // the only way to this server is the address the setting spoils
        const QByteArray before = qgetenv(name);
        const bool wasSet = qEnvironmentVariableIsSet(name);
        qputenv(name, value);
        {
            SoundChannel channel;
            EXPECT_TRUE(HeardWithinRings(channel, 3)) << "silent with " << name << "=" << value;
        }
        if (wasSet)
            qputenv(name, before);
        else
            qunsetenv(name);
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerTest, testing::Values("pulseaudio", "pipewire"),
                         [](const testing::TestParamInfo<const char*>& server) { return std::string(server.param); });
