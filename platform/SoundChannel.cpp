#include "platform/SoundChannel.h"

#include "platform/ProductName.h"
#include "platform/WavImage.h"

#include <QFile>
#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

// The SDL format of the samples as handed to the converter; 24-bit samples arrive widened to 32 bits.
SDL_AudioFormat SdlFormat(const WavImage& wav) {
    if (wav.Float)
        return AUDIO_F32LSB;
    return wav.BitsPerSample == 8 ? AUDIO_U8 : wav.BitsPerSample == 16 ? AUDIO_S16LSB : AUDIO_S32LSB;
}

// SDL has no 24-bit format: each 3-byte little-endian sample becomes the upper three bytes of a 32-bit one.
QByteArray SamplesForSdl(const WavImage& wav) {
    if (wav.BitsPerSample != 24)
        return QByteArray::fromRawData(wav.Samples, wav.SampleBytes);
    QByteArray widened(wav.SampleBytes / 3 * 4, '\0');
    for (qsizetype in = 0, out = 0; in + 3 <= wav.SampleBytes; in += 3, out += 4)
        std::memcpy(widened.data() + out + 1, wav.Samples + in, 3);
    return widened;
}

QByteArray ReadResource(const QString& name) {
    QFile file(QStringLiteral(":/sounds/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// While only the silent replay plays, a long buffer lets SDL's thread wake about one and a half times a
// second (a sound server's own pace is asked for below, PULSE_LATENCY_MSEC). An alarm or a preview
// must start within 100 ms of its tick, so the device is reopened with a short buffer for it (opening
// takes a few milliseconds), and returns to the long one once the alarms have been quiet for a while.
constexpr Uint16 kPromptFrames = 4096; // 85 to 93 ms
constexpr Uint16 kQuietFrames = 32768; // about 0.7 s
constexpr Uint64 kQuietAfterMs = 5'000;
// How often the silent replay looks for a lost device again.
constexpr Uint64 kRetryAfterLossMs = 2'000;

// SDL asks a PulseAudio server for a buffer of one callback and leaves the size of the server's refill
// requests to it, about 20 ms: even the long buffer had the server wake 35 times a second and SDL's
// thread 14. libpulse takes the buffer of each stream it connects from PULSE_LATENCY_MSEC when that
// holds a positive number, and ignores it otherwise. The variable is set once before any thread runs
// (changing a value in place is safe where adding a name is not); the silent replay's stream then
// asks for seconds, and an alarm's asks nothing of it.
constexpr const char* kPulseLatencyVariable = "PULSE_LATENCY_MSEC";
constexpr const char* kQuietPulseLatency = "4000";
constexpr const char* kNoPulseLatency = "0";
bool gOwnPulseLatency = false;

void AskPulseLatency(bool prompt) {
    if (gOwnPulseLatency)
        setenv(kPulseLatencyVariable, prompt ? kNoPulseLatency : kQuietPulseLatency, 1);
}

} // namespace

SoundChannel& SoundChannel::Instance() {
    static SoundChannel channel;
    return channel;
}

void SoundChannel::PrepareEnvironment() {
    if (qEnvironmentVariableIsSet(kPulseLatencyVariable))
        return;
    setenv(kPulseLatencyVariable, kNoPulseLatency, 1);
    gOwnPulseLatency = true;
}

SoundChannel::~SoundChannel() {
    if (FDevice != 0) {
        SDL_CloseAudioDevice(FDevice);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SoundChannel::OpenDevice(bool prompt) {
    if (FDevice != 0 && SDL_GetAudioDeviceStatus(FDevice) == SDL_AUDIO_STOPPED)
        DropLostDevice();
    if (FDevice != 0) {
        if (FPrompt == prompt)
            return true;
        SDL_CloseAudioDevice(FDevice);
        FDevice = 0;
    } else if (!StartAudio(prompt)) {
        return false;
    }
    SDL_AudioSpec wanted{};
    // The output's own rate where the system tells it: a sound server then mixes the stream as it is,
    // instead of resampling it for as long as the device is open. The sounds are converted once, here.
    SDL_AudioSpec output{};
    char* outputName = nullptr;
    wanted.freq = SDL_GetDefaultAudioInfo(&outputName, &output, 0) == 0 && output.freq > 0 ? output.freq : 48'000;
    SDL_free(outputName);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = prompt ? kPromptFrames : kQuietFrames;
    wanted.callback = &SoundChannel::FillBuffer;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    AskPulseLatency(prompt);
    FDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (FDevice == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    FLost = false;
    // A reopened device of another format needs the sounds converted anew.
    if (obtained.format != FFormat || obtained.channels != FChannels || obtained.freq != FRate) {
        FResourceCache.clear();
        FImageCache.clear();
    }
    FFormat = obtained.format;
    FChannels = obtained.channels;
    FRate = obtained.freq;
    FSilence = obtained.silence;
    FPrompt = prompt;
    FCurrent = nullptr;
    FPosition = 0;
    SDL_PauseAudioDevice(FDevice, 0);
    return true;
}

// Starts SDL's audio for a device to open. A machine where the first try found none has no sound; a
// device that was lost (its sound server restarted, a headset went) is looked for again, by an alarm
// at once and by the silent replay every few seconds, so that the first beep after it is back is heard.
bool SoundChannel::StartAudio(bool prompt) {
    if (FTriedDevice && !FLost)
        return false;
    const Uint64 now = SDL_GetTicks64();
    if (FLost && !prompt && now - FLastTry < kRetryAfterLossMs)
        return false;
    FLastTry = now;
    if (!FTriedDevice) {
        FTriedDevice = true;
        // The program handles its own signals; SDL must not take SIGINT and SIGTERM from Qt.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        const QByteArray name = QString::fromUtf16(kProductName).toUtf8();
        SDL_SetHint("SDL_APP_NAME", name.constData());
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, name.constData());
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, name.constData());
    }
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

// SDL marks a device whose output went away as stopped and never reopens it; its driver's connection
// (a sound server's) is gone too, so the whole audio subsystem starts again at the next open.
void SoundChannel::DropLostDevice() {
    SDL_CloseAudioDevice(FDevice);
    FDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    FLost = true;
    FLastTry = 0;
    FCurrent = nullptr;
    FPosition = 0;
}

const std::vector<quint8>* SoundChannel::Converted(const SoundSource& source) {
    auto& cache = source.Image ? FImageCache[source.Image] : FResourceCache[source.ResourceName];
    if (!cache.empty())
        return &cache;
    const QByteArray image = source.Image ? *source.Image : ReadResource(source.ResourceName);
    const std::optional<WavImage> wav = ParseWavImage(image);
    if (!wav || wav->SampleBytes == 0)
        return nullptr;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(SdlFormat(*wav), static_cast<Uint8>(wav->Channels), wav->SampleRate,
                           static_cast<SDL_AudioFormat>(FFormat), static_cast<Uint8>(FChannels), FRate);
    if (!stream)
        return nullptr;
    const QByteArray samples = SamplesForSdl(*wav);
    if (SDL_AudioStreamPut(stream, samples.constData(), static_cast<int>(samples.size())) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        cache.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
        cache.resize(
            static_cast<size_t>(std::max(0, SDL_AudioStreamGet(stream, cache.data(), static_cast<int>(cache.size())))));
    }
    SDL_FreeAudioStream(stream);
    return cache.empty() ? nullptr : &cache;
}

bool SoundChannel::Recorded(SoundRequest::Kind request, const SoundSource& source) {
    if (FRecording)
        FRecorded.push_back({request, source});
    return FRecording;
}

void SoundChannel::StartRecordingForTest() {
    FRecording = true;
    FRecorded.clear();
}

std::vector<SoundRequest> SoundChannel::TakeRecordedForTest() {
    return std::exchange(FRecorded, {});
}

void SoundChannel::Play(const SoundSource& source) {
    if (Recorded(SoundRequest::Play, source) || source.IsNull() || !OpenDevice(true))
        return;
    FLastPromptPlay = SDL_GetTicks64();
    Start(Converted(source));
}

void SoundChannel::PlayNoStop(const SoundSource& source) {
    if (Recorded(SoundRequest::PlayNoStop, source) || source.IsNull())
        return;
    // Back to the long buffer once the alarms and previews have been quiet for a while.
    const bool prompt = FDevice != 0 && FPrompt && (IsPlaying() || SDL_GetTicks64() - FLastPromptPlay < kQuietAfterMs);
    if (!OpenDevice(prompt) || IsPlaying())
        return;
    Start(Converted(source));
}

void SoundChannel::Stop() {
    if (!Recorded(SoundRequest::Stop, {}) && FDevice != 0)
        Start(nullptr);
}

void SoundChannel::Start(const std::vector<quint8>* samples) {
    SDL_LockAudioDevice(FDevice);
    FCurrent = samples;
    FPosition = 0;
    FFirstSamplePending = samples != nullptr;
    SDL_UnlockAudioDevice(FDevice);
}

bool SoundChannel::IsPlaying() {
    if (FDevice == 0)
        return false;
    SDL_LockAudioDevice(FDevice);
    const bool playing = FCurrent != nullptr;
    SDL_UnlockAudioDevice(FDevice);
    return playing;
}

bool SoundChannel::HasDevice() {
    return FDevice != 0 || OpenDevice(true);
}

quint64 SoundChannel::FirstSampleCounter() {
    if (FDevice == 0)
        return 0;
    SDL_LockAudioDevice(FDevice);
    const quint64 counter = FFirstSample;
    SDL_UnlockAudioDevice(FDevice);
    return counter;
}

// Runs on SDL's audio thread with the device locked.
void SoundChannel::FillBuffer(void* channel, quint8* stream, int length) {
    auto* self = static_cast<SoundChannel*>(channel);
    size_t filled = 0;
    if (self->FCurrent) {
        if (self->FFirstSamplePending) {
            self->FFirstSample = SDL_GetPerformanceCounter();
            self->FFirstSamplePending = false;
        }
        const size_t left = self->FCurrent->size() - self->FPosition;
        filled = std::min(left, static_cast<size_t>(length));
        std::memcpy(stream, self->FCurrent->data() + self->FPosition, filled);
        self->FPosition += filled;
        if (self->FPosition == self->FCurrent->size())
            self->FCurrent = nullptr;
    }
    std::memset(stream + filled, self->FSilence, static_cast<size_t>(length) - filled);
}
