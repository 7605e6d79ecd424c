#include "platform/SoundChannel.h"

#include "platform/DateTime.h"
#include "platform/ProductName.h"
#include "platform/SdlLibrary.h"
#include "platform/WavImage.h"

#include <QFile>

#include <algorithm>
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

// An alarm or a preview must start within 100 ms of its tick: one buffer of this many frames (85 to 93
// ms) is the most the device may hold ahead of a new sound.
constexpr Uint16 kBufferFrames = 4096;
// After a sound the output stays open this long (a preview's level is often changed again).
constexpr qint64 kQuietAfterMs = 5'000;
// How often the silent replay looks for a lost device again.
constexpr qint64 kRetryAfterLossMs = 2'000;

// The channel's times are Now()'s, in ms, which a test can set. A clock set back counts as time passed.
qint64 NowMs() {
    return DateTimeMs(Now());
}

bool Passed(qint64 since, qint64 milliseconds) {
    const qint64 elapsed = NowMs() - since;
    return elapsed < 0 || elapsed >= milliseconds;
}

} // namespace

SoundChannel& SoundChannel::Instance() {
    static SoundChannel channel;
    return channel;
}

SoundChannel::~SoundChannel() {
    CloseOutput();
}

bool SoundChannel::OpenDevice(bool retryAtOnce) {
    // SDL marks a device whose output went away as stopped and never reopens it; its driver's
    // connection (a sound server's) is gone too, so the audio starts again from the beginning.
    if (FDevice != 0 && FSdl->SDL_GetAudioDeviceStatus(FDevice) == SDL_AUDIO_STOPPED)
        CloseOutput();
    if (FDevice != 0)
        return true;
    if (!StartAudio(retryAtOnce))
        return false;
    SDL_AudioSpec wanted{};
    // The output's own rate where the system tells it: a sound server then mixes the stream as it is,
    // instead of resampling it for as long as the device is open. The sounds are converted once, here.
    SDL_AudioSpec output{};
    char* outputName = nullptr;
    wanted.freq =
        FSdl->SDL_GetDefaultAudioInfo(&outputName, &output, 0) == 0 && output.freq > 0 ? output.freq : 48'000;
    FSdl->SDL_free(outputName);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = &SoundChannel::FillBuffer;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    FDevice = FSdl->SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (FDevice == 0) {
        CloseOutput();
        FFailedAt = NowMs();
        return false;
    }
    FHadDevice = true;
    FFailedAt = 0;
    // A reopened device of another format needs the sounds converted anew.
    if (obtained.format != FFormat || obtained.channels != FChannels || obtained.freq != FRate) {
        FResourceCache.clear();
        FImageCache.clear();
    }
    FFormat = obtained.format;
    FChannels = obtained.channels;
    FRate = obtained.freq;
    FSilence = obtained.silence;
    FCurrent = nullptr;
    FPosition = 0;
    FSdl->SDL_PauseAudioDevice(FDevice, 0);
    return true;
}

// Loads SDL and starts its audio for a device to open. A machine where the first try found no device
// has no sound. One that had a device looks for it again after a failure (its sound server restarted,
// a headset went): an alarm at once, the silent replay every few seconds, so that the first beep
// after it is back is heard.
bool SoundChannel::StartAudio(bool retryAtOnce) {
    if (FAudioStarted)
        return true;
    if (FTriedDevice && !FHadDevice)
        return false;
    if (FFailedAt != 0 && !retryAtOnce && !Passed(FFailedAt, kRetryAfterLossMs))
        return false;
    if (!FTriedDevice) {
        FTriedDevice = true;
        FSdl = LoadSdlLibrary();
        if (!FSdl)
            return false;
        // The program handles its own signals; SDL must not take SIGINT and SIGTERM from Qt.
        FSdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        const QByteArray name = QString::fromUtf16(kProductName).toUtf8();
        FSdl->SDL_SetHint("SDL_APP_NAME", name.constData());
        FSdl->SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, name.constData());
        FSdl->SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, name.constData());
    }
    FAudioStarted = FSdl->SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!FAudioStarted)
        FFailedAt = NowMs();
    return FAudioStarted;
}

// Closes the device and ends SDL's audio with its connection to a sound server: nothing of the
// output stays open for the server to serve.
void SoundChannel::CloseOutput() {
    if (FDevice != 0)
        FSdl->SDL_CloseAudioDevice(FDevice);
    if (FAudioStarted)
        FSdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    FDevice = 0;
    FAudioStarted = false;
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
        FSdl->SDL_NewAudioStream(SdlFormat(*wav), static_cast<Uint8>(wav->Channels), wav->SampleRate,
                           static_cast<SDL_AudioFormat>(FFormat), static_cast<Uint8>(FChannels), FRate);
    if (!stream)
        return nullptr;
    const QByteArray samples = SamplesForSdl(*wav);
    if (FSdl->SDL_AudioStreamPut(stream, samples.constData(), static_cast<int>(samples.size())) == 0 &&
        FSdl->SDL_AudioStreamFlush(stream) == 0) {
        cache.resize(static_cast<size_t>(FSdl->SDL_AudioStreamAvailable(stream)));
        cache.resize(
            static_cast<size_t>(std::max(0, FSdl->SDL_AudioStreamGet(stream, cache.data(), static_cast<int>(cache.size())))));
    }
    FSdl->SDL_FreeAudioStream(stream);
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
    FLastPlay = NowMs();
    Start(Converted(source));
}

void SoundChannel::PlayNoStop(const SoundSource& source) {
    if (Recorded(SoundRequest::PlayNoStop, source) || source.IsNull())
        return;
    // The output stays open while a sound is near, and while one plays and for a quiet while after it.
    const bool played = FDevice != 0 && (IsPlaying() || !Passed(FLastPlay, kQuietAfterMs));
    if (!played && !SoundIsNear()) {
        CloseOutput();
        return;
    }
    if (!OpenDevice(false) || IsPlaying())
        return;
    Start(Converted(source));
}

void SoundChannel::KeepOutputOpenFor(qint64 milliseconds) {
    const qint64 now = NowMs();
    if (SoundIsNear()) {
        FOpenUntil = std::max(FOpenUntil, now + milliseconds);
    } else {
        FOpenFrom = now;
        FOpenUntil = now + milliseconds;
    }
}

// A clock set back before the request ends it: the output would otherwise stay open for as long.
bool SoundChannel::SoundIsNear() const {
    const qint64 now = NowMs();
    return FOpenFrom <= now && now < FOpenUntil;
}

void SoundChannel::Stop() {
    if (!Recorded(SoundRequest::Stop, {}) && FDevice != 0)
        Start(nullptr);
}

void SoundChannel::Start(const std::vector<quint8>* samples) {
    FSdl->SDL_LockAudioDevice(FDevice);
    FCurrent = samples;
    FPosition = 0;
    FFirstSamplePending = samples != nullptr;
    FSdl->SDL_UnlockAudioDevice(FDevice);
}

bool SoundChannel::IsPlaying() {
    if (FDevice == 0)
        return false;
    FSdl->SDL_LockAudioDevice(FDevice);
    const bool playing = FCurrent != nullptr;
    FSdl->SDL_UnlockAudioDevice(FDevice);
    return playing;
}

bool SoundChannel::HasDevice() {
    return FDevice != 0 || OpenDevice(true);
}

std::chrono::steady_clock::time_point SoundChannel::FirstSampleTime() {
    if (FDevice == 0)
        return {};
    FSdl->SDL_LockAudioDevice(FDevice);
    const auto first = FFirstSample;
    FSdl->SDL_UnlockAudioDevice(FDevice);
    return first;
}

// Runs on SDL's audio thread with the device locked.
void SoundChannel::FillBuffer(void* channel, quint8* stream, int length) {
    auto* self = static_cast<SoundChannel*>(channel);
    size_t filled = 0;
    if (self->FCurrent) {
        if (self->FFirstSamplePending) {
            self->FFirstSample = std::chrono::steady_clock::now();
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
