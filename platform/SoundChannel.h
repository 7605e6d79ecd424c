#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <map>
#include <vector>

struct SdlLibrary;

// A sound to play: a built-in sound by its resource name ("ALARM_SOUND_LEVEL5"), or a WAV file image
// in memory owned by the caller. A source with neither is no sound.
struct SoundSource {
    QString ResourceName;
    const QByteArray* Image = nullptr;

    bool IsNull() const { return ResourceName.isEmpty() && !Image; }
    bool operator==(const SoundSource&) const = default;
};

// One request made of the channel, as recorded for a test.
struct SoundRequest {
    enum Kind { Play, PlayNoStop, Stop, Prepare };
    Kind Request = Stop;
    SoundSource Source;
    bool operator==(const SoundRequest&) const = default;
};

// The program's one sound channel: at most one sound plays at a time, asynchronously, on an SDL
// audio device. Each source is converted to the device's format once and kept, so playing never decodes or
// reads a file again. Without an audio device every call does nothing and the program carries on silently. A WAV
// image that is not plain, well-formed PCM plays nothing.
//
// The output is opened by the sound that must be heard (an alarm's ring, a preview), with a short buffer
// so that its first sample reaches the sound server within tens of milliseconds, and the channel closes
// it by itself after a quiet while (a timer that each such sound starts again): an idle program, and
// one waiting for an alarm, holds no stream and costs the sound server nothing. An output that cannot
// be opened (no sound server yet, one that went away) is tried again by the next sound that must be
// heard, at most every few seconds, on the driver the user chose and then on every other that can
// reach a sound server: a wrong choice must not leave every alarm silent.
class SoundChannel {
public:
    static SoundChannel& Instance();

    SoundChannel() = default;
    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    // Starts the sound from its beginning, ending whatever plays, opening the output if need be.
    // False when the sound cannot be heard: no output could be opened, or the sound is not playable.
    bool Play(const SoundSource& source);
    // The silent replay: starts the sound only when the output is open and nothing plays (a playing
    // sound goes on undisturbed). It never opens the output, and closes one whose server went away.
    void PlayNoStop(const SoundSource& source);
    // What the quiet timer runs: closes the output once no audible sound has started for a while and
    // none plays. Public for the tests, which move the channel's clock instead of waiting.
    void CloseWhenQuiet();
    void Stop();

    bool IsOpen() const { return FDevice != 0; }
    // Whether SDL's audio runs on a driver (with or without an output).
    bool DriverStarted() const { return FAudioStarted; }
    bool IsPlaying();
    // Opens the output now unless it is open; whether one is open.
    bool OpenOutputNow();
    // An alarm will ring within forMs: SDL is loaded and its audio started now, on the driver that has
    // an output, with no stream yet (which would cost the sound server as much as ringing), so that the
    // ring only opens the stream. Starting a driver takes from ten milliseconds on a quiet machine to a
    // hundred on a busy one (PipeWire's: its library, its configuration, the server's first answers),
    // which the first ring would otherwise wait for. The driver is ended again at the first quiet
    // check after forMs if nothing was played. The sound that will ring is converted now, for the
    // output as the system describes it, so that the first ring does not convert it while the opened
    // output already plays silence ahead of it.
    void PrepareOutput(qint64 forMs, const SoundSource& ringing = {});
    // The steady clock's time when the first sample of the latest sound went to the device; zero before.
    std::chrono::steady_clock::time_point FirstSampleTime();

    // Test seam: while recording, every request is kept instead of reaching a device.
    void StartRecordingForTest();
    // While recording: what Play answers (as if no output could be opened when false).
    void SetRecordedPlayResultForTest(bool heard);
    std::vector<SoundRequest> TakeRecordedForTest();
    // Test seam: the only drivers the channel tries from now on (none given: the usual order). A test of
    // a machine without sound names a driver that does not exist: the channel would otherwise fall
    // back to any sound server it can reach.
    void SetDriversForTest(QList<QByteArray> drivers) { FDriversForTest = std::move(drivers); }
    // Test seam: a WAV image as the channel converts it for a 16-bit stereo output at that rate.
    std::vector<quint8> ConvertForTest(const QByteArray& image, int rate);
    // Whether the sound is ready for the output, converted.
    bool HasConvertedForTest(const SoundSource& source) const;

private:
    // Opens the output unless it is open; after a failure only once a few seconds have passed.
    bool OpenOutput();
    bool OpenOnSomeDriver();
    // Loads SDL (once); false when it cannot be.
    bool StartSdl();
    // The drivers to try, in order: the user's choice, the one that worked last, then the others.
    QList<QByteArray> DriverOrder() const;
    bool StartDriver(const char* driver);
    bool StillPrepared() const;
    // Closes an idle output (or ends a driver started ahead) after a quiet while of at least afterMs.
    void StartQuietTimer(qint64 afterMs = 0);
    bool OpenOn(const char* driver);
    bool OpenDevice();
    // An output's samples: SDL's format, channels, rate.
    struct Output {
        int Format = 0;
        int Channels = 0;
        int Rate = 0;
    };
    // The output the sounds are made for: the system's default rate, 16-bit stereo.
    Output WantedOutput() const;
    // The sounds are converted for this output from now on; those made for another are dropped.
    void ConvertFor(const Output& output);
    void CloseOutput();
    bool OutputLost();
    bool AudibleSoundPlays();
    const std::vector<quint8>* Converted(const SoundSource& source);
    void Start(const std::vector<quint8>* samples, bool audible);
    static void FillBuffer(void* channel, quint8* stream, int length);
    size_t FillFade(quint8* stream, size_t length);

    bool Recorded(SoundRequest::Kind request, const SoundSource& source);

    bool FRecording = false;
    bool FRecordedPlayResult = true;
    QPointer<QTimer> FQuietTimer; // owned by the application object, which may go first
    std::vector<SoundRequest> FRecorded;
    const SdlLibrary* FSdl = nullptr;
    bool FAudioStarted = false;
    qint64 FPreparedUntil = 0; // Now() in ms until which a started driver without an output stays
    QByteArray FDriver;        // the SDL driver that last opened an output, tried first the next time
    QList<QByteArray> FDriversForTest;
    qint64 FFailedAt = 0; // Now() of the latest failure to open, in ms; 0 while the output opens
    qint64 FLastPlay = 0; // Now() of the latest audible sound's start, in ms
    quint32 FDevice = 0;
    bool FPaused = false;
    int FFormat = 0;
    int FChannels = 0;
    int FRate = 0;
    quint8 FSilence = 0;
    std::map<QString, std::vector<quint8>> FResourceCache;
    std::map<const QByteArray*, std::vector<quint8>> FImageCache;

    // Shared with the audio thread; changed only with the device locked.
    const std::vector<quint8>* FCurrent = nullptr;
    bool FCurrentAudible = false;
    size_t FPosition = 0;
    // A sound cut while it was heard, fading out from FFadePosition; FFadeDone frames of the fade gone.
    const std::vector<quint8>* FFading = nullptr;
    size_t FFadePosition = 0;
    size_t FFadeDone = 0;
    std::chrono::steady_clock::time_point FFirstSample;
    bool FFirstSamplePending = false;
    std::chrono::steady_clock::time_point FLastFill; // the audio thread's latest call for samples
    bool FAskedSinceResume = false;
};
