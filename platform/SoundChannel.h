#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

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
// audio device that is opened at the first play, and opened again when it was lost. Each source is converted to the
// device's format once and kept, so playing never decodes or reads a file again. Without an audio device every call
// does nothing and the program carries on silently. A WAV image that is not plain, well-formed PCM plays nothing.
class SoundChannel {
public:
    static SoundChannel& Instance();
    // Called first in main, before any thread starts: lets the silent replay ask a PulseAudio server
    // for a buffer of seconds (see SoundChannel.cpp). A latency the user chose is left alone.
    static void PrepareEnvironment();

    SoundChannel() = default;
    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    // Starts the sound from its beginning, ending whatever plays, within about 100 ms.
    void Play(const SoundSource& source);
    // Starts the sound only when nothing plays; a playing sound goes on undisturbed. It may start later
    // (it is the silent replay, which keeps the output awake with a long, cheap buffer).
    void PlayNoStop(const SoundSource& source);
    // Whether the device is open with its short buffer, for alarms (after a Play, until some quiet).
    bool IsPrompt() const { return FDevice != 0 && FPrompt; }
    void Stop();

    bool IsPlaying();
    bool HasDevice();
    // The SDL performance counter when the first sample of the latest sound went to the device; 0 before.
    quint64 FirstSampleCounter();

    // Test seam: while recording, every request is kept instead of reaching a device.
    void StartRecordingForTest();
    std::vector<SoundRequest> TakeRecordedForTest();

private:
    // Opens the device with the short buffer (prompt) or the long one, reopening it to change.
    bool OpenDevice(bool prompt);
    bool StartAudio(bool prompt);
    void DropLostDevice();
    const std::vector<quint8>* Converted(const SoundSource& source);
    void Start(const std::vector<quint8>* samples);
    static void FillBuffer(void* channel, quint8* stream, int length);

    bool Recorded(SoundRequest::Kind request, const SoundSource& source);

    bool FRecording = false;
    std::vector<SoundRequest> FRecorded;
    bool FTriedDevice = false;
    bool FLost = false; // the device went away; it is opened again once it is back
    quint64 FLastTry = 0;
    bool FPrompt = true;
    quint64 FLastPromptPlay = 0;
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
    quint64 FFirstSample = 0;
    bool FFirstSamplePending = false;
};
