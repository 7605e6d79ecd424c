#include "platform/SoundChannel.h"

#include "platform/DateTime.h"
#include "platform/ProductName.h"
#include "platform/SampleFade.h"
#include "platform/SdlLibrary.h"
#include "platform/WavImage.h"

#include <QCoreApplication>
#include <QDebug>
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

// The device's buffer: the most it holds ahead of a new sound. 1,024 frames (21 to 23 ms) put an
// alarm's or a preview's first sample at the sink within about 50 ms of its tick, the open included.
constexpr Uint16 kBufferFrames = 1024;
// Silence after a sound handed to the resampler, more than its filter holds back.
constexpr int kResamplerTailMs = 50;
// After an audible sound the output stays open this long (a preview's level is often changed again,
// and a ringing alarm plays once a second).
constexpr qint64 kQuietAfterMs = 5'000;
// A running output whose server asked for samples and then has not for this long has lost its server
// (a buffer lasts about 20 ms; a busy machine may stall for some hundreds).
constexpr std::chrono::milliseconds kSilentOutputIsLost{1'500};
// How often a sound that must be heard tries again to open an output that failed.
constexpr qint64 kRetryAfterFailureMs = 2'000;
// The longest a driver started ahead of an alarm waits for it.
constexpr qint64 kLongestPrepareMs = 120'000;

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

bool SoundChannel::OpenOutput() {
    // An output whose sound server went away is opened anew: its driver's connection is gone too, so
    // the audio starts again from the beginning.
    if (FDevice != 0 && OutputLost()) {
        qWarning().noquote() << "Sound output lost; it is opened again for the next sound";
        CloseOutput();
    }
    if (FDevice != 0)
        return true;
    if (FFailedAt != 0 && !Passed(FFailedAt, kRetryAfterFailureMs))
        return false;
    if (OpenOnSomeDriver()) {
        if (FFailedAt != 0)
            qInfo().noquote() << "Sound is back on" << FDriver;
        FFailedAt = 0;
        return true;
    }
    // The first failure of a run of them is told; the tries after it are not.
    if (FFailedAt == 0 && FSdl)
        qWarning().noquote() << "No sound output:" << FSdl->SDL_GetError() << "(tried again at the next sound)";
    FFailedAt = NowMs();
    return false;
}

// Loads SDL and opens an output: on the driver the user chose with SDL_AUDIODRIVER, then the one that
// opened an output last time, then SDL's own PipeWire driver where a PipeWire server serves an output
// (no PulseAudio layer between: fewer graph cycles for the server), then PulseAudio (which a PipeWire
// server also speaks), ALSA and the rest. A choice that names no driver, or a server that cannot be
// reached (PULSE_SERVER pointing nowhere), must not leave every alarm silent while another way sounds.
bool SoundChannel::OpenOnSomeDriver() {
    // A driver started ahead (PrepareOutput) only has its output to open.
    if (FAudioStarted) {
        if (OpenDevice()) {
            FDriver = FSdl->SDL_GetCurrentAudioDriver();
            return true;
        }
        CloseOutput();
    }
    if (!StartSdl())
        return false;
    QList<QByteArray> tried;
    for (const QByteArray& driver : DriverOrder()) {
        if (tried.contains(driver))
            continue;
        tried << driver;
        if (OpenOn(driver.constData()))
            return true;
    }
    return false;
}

bool SoundChannel::StartSdl() {
    if (!FSdl) {
        FSdl = LoadSdlLibrary();
        if (!FSdl)
            return false;
        // The program handles its own signals (EndOnTerminationSignals); SDL must not take SIGINT and SIGTERM.
        FSdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        const QByteArray name = QString::fromUtf16(kProductName).toUtf8();
        FSdl->SDL_SetHint("SDL_APP_NAME", name.constData());
        FSdl->SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, name.constData());
        FSdl->SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, name.constData());
    }
    return true;
}

QList<QByteArray> SoundChannel::DriverOrder() const {
    if (!FDriversForTest.isEmpty())
        return FDriversForTest;
    QList<QByteArray> order;
    for (const QByteArray& driver :
         {qgetenv("SDL_AUDIODRIVER"), FDriver, QByteArray("pipewire"), QByteArray("pulseaudio"), QByteArray("alsa"),
          QByteArray("sndio"), QByteArray("dsp")})
        if (!driver.isEmpty())
            order << driver;
    return order;
}

// Starts SDL's audio on the driver, if it has an output; on a failure nothing of it stays.
bool SoundChannel::StartDriver(const char* driver) {
    // Over the environment's SDL_AUDIODRIVER, which a plain hint does not override.
    FSdl->SDL_SetHintWithPriority("SDL_AUDIODRIVER", driver, SDL_HINT_OVERRIDE);
    if (FSdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    FAudioStarted = true;
    // A PipeWire server without an output (one run for screen sharing beside PulseAudio) would take
    // the sound where nobody hears it.
    if (QByteArray(FSdl->SDL_GetCurrentAudioDriver()) == "pipewire" && FSdl->SDL_GetNumAudioDevices(0) <= 0) {
        CloseOutput();
        return false;
    }
    return true;
}

// Starts SDL's audio on the driver and opens its default output; on a failure nothing of it stays.
bool SoundChannel::OpenOn(const char* driver) {
    if (!StartDriver(driver))
        return false;
    if (!OpenDevice()) {
        CloseOutput();
        return false;
    }
    FDriver = FSdl->SDL_GetCurrentAudioDriver();
    return true;
}

void SoundChannel::PrepareOutput(qint64 forMs, const SoundSource& ringing) {
    if (Recorded(SoundRequest::Prepare, {}))
        return;
    FPreparedUntil = StillPrepared() ? std::max(FPreparedUntil, NowMs() + forMs) : NowMs() + forMs;
    if (!FQuietTimer || !FQuietTimer->isActive() || FQuietTimer->remainingTime() < forMs)
        StartQuietTimer(forMs);
    if (!FAudioStarted && (FFailedAt == 0 || Passed(FFailedAt, kRetryAfterFailureMs)) && StartSdl()) {
        for (const QByteArray& driver : DriverOrder())
            if (StartDriver(driver.constData()))
                break;
    }
    if (FAudioStarted && FDevice == 0 && !ringing.IsNull()) {
        ConvertFor(WantedOutput());
        Converted(ringing);
    }
}

// Within the time asked by PrepareOutput; a clock set back by more than that ends it.
bool SoundChannel::StillPrepared() const {
    const qint64 left = FPreparedUntil - NowMs();
    return left > 0 && left <= kLongestPrepareMs;
}

// Opens the device paused: the first callback after the sound is set already carries it.
// The output's own rate where the system tells it: a sound server then mixes the stream as it is,
// instead of resampling it while it plays. The sounds are converted once, for it.
SoundChannel::Output SoundChannel::WantedOutput() const {
    SDL_AudioSpec output{};
    char* outputName = nullptr;
    const int rate =
        FSdl->SDL_GetDefaultAudioInfo(&outputName, &output, 0) == 0 && output.freq > 0 ? output.freq : 48'000;
    FSdl->SDL_free(outputName);
    return {AUDIO_S16SYS, 2, rate};
}

void SoundChannel::ConvertFor(const Output& output) {
    if (output.Format != FFormat || output.Channels != FChannels || output.Rate != FRate) {
        FResourceCache.clear();
        FImageCache.clear();
    }
    FFormat = output.Format;
    FChannels = output.Channels;
    FRate = output.Rate;
}

bool SoundChannel::OpenDevice() {
    const Output output = WantedOutput();
    SDL_AudioSpec wanted{};
    wanted.freq = output.Rate;
    wanted.format = static_cast<SDL_AudioFormat>(output.Format);
    wanted.channels = static_cast<Uint8>(output.Channels);
    wanted.samples = kBufferFrames;
    wanted.callback = &SoundChannel::FillBuffer;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    FDevice = FSdl->SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (FDevice == 0)
        return false;
    FPaused = true;
    // A device of another format needs the sounds converted anew.
    ConvertFor({obtained.format, obtained.channels, obtained.freq});
    FSilence = obtained.silence;
    FCurrent = nullptr;
    FFading = nullptr;
    FPosition = 0;
    return true;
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
    FFading = nullptr;
    FPosition = 0;
}

namespace {

// The samples of a WAV image in the output's format, channels and rate; empty when SDL cannot convert
// them.
std::vector<quint8> ConvertSamples(const SdlLibrary& sdl, const WavImage& wav, int format, int channels, int rate) {
    std::vector<quint8> converted;
    SDL_AudioStream* stream =
        sdl.SDL_NewAudioStream(SdlFormat(wav), static_cast<Uint8>(wav.Channels), wav.SampleRate,
                               static_cast<SDL_AudioFormat>(format), static_cast<Uint8>(channels), rate);
    if (!stream)
        return converted;
    QByteArray samples = SamplesForSdl(wav);
    const SDL_AudioFormat sourceFormat = SdlFormat(wav);
    const size_t sourceFrameBytes = size_t(SDL_AUDIO_BITSIZE(sourceFormat) / 8 * wav.Channels);
    const size_t sourceFrames = size_t(samples.size()) / sourceFrameBytes;
    // SDL's stream, flushed, keeps back the last few milliseconds of a sound it resamples (a ring at
    // 44.1 kHz lost 11.6 ms of its decay and ended with a click): the sound goes in with silence after
    // it, and comes out cut to its own length at the output's rate.
    samples.append(QByteArray(qsizetype(sourceFrameBytes) * (wav.SampleRate * kResamplerTailMs / 1000),
                              sourceFormat == AUDIO_U8 ? char(0x80) : char(0)));
    if (sdl.SDL_AudioStreamPut(stream, samples.constData(), static_cast<int>(samples.size())) == 0 &&
        sdl.SDL_AudioStreamFlush(stream) == 0) {
        converted.resize(static_cast<size_t>(sdl.SDL_AudioStreamAvailable(stream)));
        converted.resize(static_cast<size_t>(
            std::max(0, sdl.SDL_AudioStreamGet(stream, converted.data(), static_cast<int>(converted.size())))));
        const size_t frameBytes = size_t(SDL_AUDIO_BITSIZE(format) / 8 * channels);
        converted.resize(
            std::min(converted.size(), SampleFade::FramesAtRate(sourceFrames, wav.SampleRate, rate) * frameBytes));
    }
    sdl.SDL_FreeAudioStream(stream);
    return converted;
}

} // namespace

const std::vector<quint8>* SoundChannel::Converted(const SoundSource& source) {
    auto& cache = source.Image ? FImageCache[source.Image] : FResourceCache[source.ResourceName];
    if (!cache.empty())
        return &cache;
    const QByteArray image = source.Image ? *source.Image : ReadResource(source.ResourceName);
    const std::optional<WavImage> wav = ParseWavImage(image);
    if (!wav || wav->SampleBytes == 0)
        return nullptr;
    cache = ConvertSamples(*FSdl, *wav, FFormat, FChannels, FRate);
    return cache.empty() ? nullptr : &cache;
}

std::vector<quint8> SoundChannel::ConvertForTest(const QByteArray& image, int rate) {
    const std::optional<WavImage> wav = ParseWavImage(image);
    if (!wav || !StartSdl())
        return {};
    return ConvertSamples(*FSdl, *wav, AUDIO_S16SYS, 2, rate);
}

bool SoundChannel::HasConvertedForTest(const SoundSource& source) const {
    if (source.Image) {
        const auto found = FImageCache.find(source.Image);
        return found != FImageCache.end() && !found->second.empty();
    }
    const auto found = FResourceCache.find(source.ResourceName);
    return found != FResourceCache.end() && !found->second.empty();
}

bool SoundChannel::Recorded(SoundRequest::Kind request, const SoundSource& source) {
    if (FRecording)
        FRecorded.push_back({request, source});
    return FRecording;
}

void SoundChannel::StartRecordingForTest() {
    FRecording = true;
    FRecordedPlayResult = true;
    FRecorded.clear();
}

void SoundChannel::SetRecordedPlayResultForTest(bool heard) {
    FRecordedPlayResult = heard;
}

std::vector<SoundRequest> SoundChannel::TakeRecordedForTest() {
    return std::exchange(FRecorded, {});
}

bool SoundChannel::Play(const SoundSource& source) {
    if (FRecording) {
        Recorded(SoundRequest::Play, source);
        return FRecordedPlayResult;
    }
    if (source.IsNull() || !OpenOutput())
        return false;
    FLastPlay = NowMs();
    StartQuietTimer();
    const std::vector<quint8>* samples = Converted(source);
    Start(samples, true);
    return samples != nullptr;
}

void SoundChannel::PlayNoStop(const SoundSource& source) {
    if (Recorded(SoundRequest::PlayNoStop, source) || source.IsNull() || FDevice == 0)
        return;
    if (OutputLost()) {
        CloseOutput();
        return;
    }
    if (!IsPlaying())
        Start(Converted(source), false);
}

void SoundChannel::StartQuietTimer(qint64 afterMs) {
    if (!FQuietTimer && QCoreApplication::instance()) {
        FQuietTimer = new QTimer(QCoreApplication::instance());
        FQuietTimer->setSingleShot(true);
        FQuietTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(FQuietTimer, &QTimer::timeout, [this] { CloseWhenQuiet(); });
    }
    if (FQuietTimer)
        FQuietTimer->start(int(std::max(afterMs, kQuietAfterMs)));
}

void SoundChannel::CloseWhenQuiet() {
    // A driver started for an alarm that has not rung (yet) stays until its time has passed.
    if (FDevice == 0) {
        if (!FAudioStarted)
            return;
        if (StillPrepared()) {
            StartQuietTimer(FPreparedUntil - NowMs());
            return;
        }
        CloseOutput();
        return;
    }
    // A sound that plays is never cut, however long ago it started (a long sound of a pack).
    if (AudibleSoundPlays() || !Passed(FLastPlay, kQuietAfterMs)) {
        StartQuietTimer();
        return;
    }
    CloseOutput();
}

void SoundChannel::Stop() {
    if (!Recorded(SoundRequest::Stop, {}) && FDevice != 0)
        Start(nullptr, false);
}

void SoundChannel::Start(const std::vector<quint8>* samples, bool audible) {
    FSdl->SDL_LockAudioDevice(FDevice);
    // A sound cut while it is heard fades out over a few milliseconds, before the next one starts.
    if (FCurrent && FPosition > 0) {
        FFading = FCurrent;
        FFadePosition = FPosition;
        FFadeDone = 0;
    }
    FCurrent = samples;
    FCurrentAudible = audible;
    FPosition = 0;
    FFirstSamplePending = samples != nullptr;
    const bool resume = FPaused && samples;
    if (resume)
        FAskedSinceResume = false;
    FSdl->SDL_UnlockAudioDevice(FDevice);
    if (resume) {
        FSdl->SDL_PauseAudioDevice(FDevice, 0);
        FPaused = false;
    }
}

// SDL marks a device whose PulseAudio server went away as stopped. Its PipeWire driver does not: the
// server simply stops asking for samples, and a running device that was asked for them and then not
// for a while has lost its server as surely. One not asked yet is only slow to start (a Bluetooth
// headset resuming, a sink that ends its long sleep first), not lost.
bool SoundChannel::OutputLost() {
    if (FSdl->SDL_GetAudioDeviceStatus(FDevice) == SDL_AUDIO_STOPPED)
        return true;
    if (FPaused)
        return false;
    FSdl->SDL_LockAudioDevice(FDevice);
    const bool stalled = FAskedSinceResume && std::chrono::steady_clock::now() - FLastFill > kSilentOutputIsLost;
    FSdl->SDL_UnlockAudioDevice(FDevice);
    return stalled;
}

bool SoundChannel::AudibleSoundPlays() {
    FSdl->SDL_LockAudioDevice(FDevice);
    const bool playing = FCurrent != nullptr && FCurrentAudible;
    FSdl->SDL_UnlockAudioDevice(FDevice);
    return playing;
}

bool SoundChannel::IsPlaying() {
    if (FDevice == 0)
        return false;
    FSdl->SDL_LockAudioDevice(FDevice);
    const bool playing = FCurrent != nullptr;
    FSdl->SDL_UnlockAudioDevice(FDevice);
    return playing;
}

bool SoundChannel::OpenOutputNow() {
    return OpenOutput();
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
    self->FLastFill = std::chrono::steady_clock::now();
    self->FAskedSinceResume = true;
    size_t filled = self->FillFade(stream, size_t(length));
    if (self->FCurrent) {
        if (self->FFirstSamplePending) {
            self->FFirstSample = std::chrono::steady_clock::now();
            self->FFirstSamplePending = false;
        }
        const size_t left = self->FCurrent->size() - self->FPosition;
        const size_t taken = std::min(left, static_cast<size_t>(length) - filled);
        std::memcpy(stream + filled, self->FCurrent->data() + self->FPosition, taken);
        filled += taken;
        self->FPosition += taken;
        if (self->FPosition == self->FCurrent->size())
            self->FCurrent = nullptr;
    }
    std::memset(stream + filled, self->FSilence, static_cast<size_t>(length) - filled);
}

// The faded tail of a cut sound, at the head of the buffer; returns the bytes it took. With the device
// locked.
size_t SoundChannel::FillFade(quint8* stream, size_t length) {
    if (!FFading)
        return 0;
    const size_t frameBytes = size_t(SDL_AUDIO_BITSIZE(FFormat) / 8 * FChannels);
    const size_t fadeFrames = SampleFade::FadeFrames(FRate);
    const size_t framesLeft = std::min((FFading->size() - FFadePosition) / frameBytes, fadeFrames - FFadeDone);
    const size_t frames = std::min(framesLeft, length / frameBytes);
    std::memcpy(stream, FFading->data() + FFadePosition, frames * frameBytes);
    SampleFade::Apply(stream, frames, Uint16(FFormat), FChannels, FFadeDone, fadeFrames);
    FFadePosition += frames * frameBytes;
    FFadeDone += frames;
    if (frames == framesLeft)
        FFading = nullptr;
    return frames * frameBytes;
}
