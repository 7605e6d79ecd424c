#pragma once

#include <QByteArray>
#include <QString>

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
    enum Kind { Play, PlayNoStop, Stop };
    Kind Request = Stop;
    SoundSource Source;
    bool operator==(const SoundRequest&) const = default;
};

// The program's one sound channel: at most one sound plays at a time, asynchronously, on an SDL
// audio device. Each source is converted to the device's format once and kept, so playing never decodes or
// reads a file again. Without an audio device every call does nothing and the program carries on silently. A WAV
// image that is not plain, well-formed PCM plays nothing.
//
// The output is open only while a sound is near: from a play, and from a notifier's KeepOutputOpenFor
// before its alarm, until some quiet after the last sound. Meanwhile the silent replay keeps it awake
// (a sound server suspends an idle output, and waking it can swallow an alarm's first beep), with the
// short buffer an alarm needs, so an alarm never waits for the output to be reopened. At other times
// the replay closes it: an idle program holds no stream and costs the sound server nothing.
class SoundChannel {
public:
    static SoundChannel& Instance();

    SoundChannel() = default;
    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    // Starts the sound from its beginning, ending whatever plays, within about 100 ms.
    void Play(const SoundSource& source);
    // The silent replay. While a sound is near it starts the sound only when nothing plays (a playing
    // sound goes on undisturbed); otherwise it closes the output.
    void PlayNoStop(const SoundSource& source);
    // A sound may start within this many milliseconds of Now(): the silent replay keeps the output
    // open until then.
    void KeepOutputOpenFor(qint64 milliseconds);
    bool SoundIsNear() const;
    bool IsOpen() const { return FDevice != 0; }
    void Stop();

    bool IsPlaying();
    bool HasDevice();
    // The steady clock's time when the first sample of the latest sound went to the device; zero before.
    std::chrono::steady_clock::time_point FirstSampleTime();

    // Test seam: while recording, every request is kept instead of reaching a device.
    void StartRecordingForTest();
    std::vector<SoundRequest> TakeRecordedForTest();

private:
    // Opens the device unless it is open. After a failure a play tries again at once, the silent
    // replay only every few seconds.
    bool OpenDevice(bool retryAtOnce);
    bool StartAudio(bool retryAtOnce);
    void CloseOutput();
    const std::vector<quint8>* Converted(const SoundSource& source);
    void Start(const std::vector<quint8>* samples);
    static void FillBuffer(void* channel, quint8* stream, int length);

    bool Recorded(SoundRequest::Kind request, const SoundSource& source);

    bool FRecording = false;
    std::vector<SoundRequest> FRecorded;
    const SdlLibrary* FSdl = nullptr;
    bool FTriedDevice = false;
    bool FHadDevice = false; // a device opened once: one that fails later is looked for again
    bool FAudioStarted = false;
    qint64 FFailedAt = 0;    // Now() of the latest failure to open, in ms; 0 after a success
    qint64 FOpenFrom = 0;    // Now() in ms from which and until which a sound is near (KeepOutputOpenFor)
    qint64 FOpenUntil = 0;
    qint64 FLastPlay = 0;
    quint32 FDevice = 0;
    int FFormat = 0;
    int FChannels = 0;
    int FRate = 0;
    quint8 FSilence = 0;
    std::map<QString, std::vector<quint8>> FResourceCache;
    std::map<const QByteArray*, std::vector<quint8>> FImageCache;

    // Shared with the audio thread; changed only with the device locked.
    const std::vector<quint8>* FCurrent = nullptr;
    size_t FPosition = 0;
    std::chrono::steady_clock::time_point FFirstSample;
    bool FFirstSamplePending = false;
};
