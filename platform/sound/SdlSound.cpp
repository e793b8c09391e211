// The SDL2 device behind Sound: decoding on the caller's thread, mixing in the audio callback, and
// the end of each sound reported back to the caller's event loop.
#include "platform/sound/SdlSound.h"

#include "platform/sound/BuiltInSounds.h"
#include "platform/sound/SoundDecoder.h"
#include "platform/sound/SoundLibraries.h"
#include "platform/sound/SoundMixer.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {
constexpr int kDeviceFrames = 512; // 11.6 ms per callback: short enough for a quick start
// A sound the device has not reported played out by its length plus this is taken as ended, so a
// stalled or vanished device never leaves a waiting clock tick hanging.
constexpr int kWatchdogSlackMs = 2000;
} // namespace

struct SdlSound::Impl
{
    explicit Impl(std::chrono::milliseconds releaseAfter);
    ~Impl();

    static void callback(void *user, Uint8 *stream, int len);
    std::uint64_t start(std::vector<std::int16_t> pcm, std::function<void()> done);
    void waitPlayedOut(std::uint64_t id, std::size_t frames);
    void onDelivered(const std::vector<std::uint64_t> &ids);
    void finish(std::uint64_t id);
    void park();
    void unpark();
    void parkIfIdle();
    // Closes the device and lets the sound libraries go, when it is still idle.
    void release();
    void openDevice();
    void drainWithoutDevice();
    // Opens the device when it is not open; false (and the problem told once) when it cannot be.
    bool ensureDevice();

    SDL_AudioDeviceID device = 0;
    bool sdlStarted = false;
    // What the device holds beyond the buffer it last asked for: one more buffer.
    int latencyMs = 0;
    // While nothing plays the device is paused and this thread also holds its lock, which keeps
    // SDL's audio thread asleep: a paused SDL2 device otherwise still wakes for every buffer to
    // write silence.
    bool parked = false;
    // SDL's disk driver writes a file that opening the device again would start afresh.
    bool keepOpen = false;

    // Sounds started and not yet played out, with what to run when they are (GUI thread only).
    std::map<std::uint64_t, std::function<void()>> active;
    std::uint64_t nextId = 1;
    bool streaming = false; // a stream is open (GUI thread only)

    std::mutex mutex; // guards what the audio callback shares: the mixer and the synchronous wait
    SoundMixer mixer;
    std::vector<std::uint64_t> deliveredScratch;
    std::uint64_t syncId = 0;
    bool syncDelivered = false;
    std::condition_variable syncDone;
    // Without a device the stream is drained by the clock from here.
    std::chrono::steady_clock::time_point streamSince;
    std::uint64_t streamDue = 0;

    QObject receiver;    // lives on the GUI thread; the callback posts to it
    QTimer releaseTimer; // runs while the device is open and idle

    std::function<void(const std::string &)> problemHandler;
    std::string problem;      // why the device could not be opened, until it has been told
    bool problemTold = false; // told since the device last worked
};

SdlSound::Impl::Impl(std::chrono::milliseconds releaseAfter)
{
    releaseTimer.setSingleShot(true);
    releaseTimer.setInterval(releaseAfter);
    QObject::connect(&releaseTimer, &QTimer::timeout, &receiver, [this] { release(); });
    deliveredScratch.reserve(16);
    // The device is opened for the first sound, not here: starting the sound system (its libraries,
    // a search for a sound server) would delay the clock's window.
}

bool SdlSound::Impl::ensureDevice()
{
    // A device that went away (unplugged, the sound server restarted) is closed and opened again.
    if (device != 0 && SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED && active.empty() &&
        !streaming) {
        if (parked)
            SDL_UnlockAudioDevice(device);
        parked = false;
        SDL_CloseAudioDevice(device);
        device = 0;
    }
    if (device != 0)
        return true;
    if (!sdlStarted) {
        // The program handles SIGINT and SIGTERM itself.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Hora Vox");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Clock");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            problem = std::string("no sound system could be started (") + SDL_GetError() + ")";
        } else {
            sdlStarted = true;
        }
    }
    if (sdlStarted)
        openDevice();
    if (device != 0) {
        problemTold = false;
        problem.clear();
        return true;
    }
    if (!problemTold) {
        problemTold = true;
        const std::string text = "The sound device could not be opened: " + problem +
                                 ". The clock is silent until it can be; it tries again before every sound.";
        // Told to whoever listens; one that starts listening later hears of it then.
        if (problemHandler)
            problemHandler(text);
    }
    return false;
}

void SdlSound::Impl::openDevice()
{
    SDL_AudioSpec want{};
    want.freq = SoundDecoder::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = &Impl::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts if the hardware wants another format, so the stream keeps
    // this one (and a disk capture is always 44100 Hz, 16-bit, stereo).
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        problem = SDL_GetError();
        return;
    }
    latencyMs = (have.samples * 1000 + SoundDecoder::kRate - 1) / SoundDecoder::kRate;
    const char *driver = SDL_GetCurrentAudioDriver();
    keepOpen = driver && std::string(driver) == "disk";
    park();
}

void SdlSound::Impl::release()
{
    if (device == 0 || !parked || !active.empty() || streaming)
        return;
    SDL_UnlockAudioDevice(device);
    parked = false;
    SDL_CloseAudioDevice(device); // joins SDL's audio thread
    device = 0;
    // SDL is quit whole (its hints and error texts freed) before its library goes.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_Quit();
    sdlStarted = false;
    closeSoundLibraries();
    // The decoders, SDL and the sound server's client freed a few hundred KiB of small blocks that
    // malloc keeps for reuse; the clock may now be quiet for hours, so they go back to the system.
    malloc_trim(0);
}

SdlSound::Impl::~Impl()
{
    if (device != 0) {
        if (parked)
            SDL_UnlockAudioDevice(device);
        SDL_CloseAudioDevice(device); // stops the callback before the receiver goes
    }
    if (sdlStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::Impl::callback(void *user, Uint8 *stream, int len)
{
    auto *self = static_cast<Impl *>(user);
    std::vector<std::uint64_t> ended;
    {
        std::lock_guard lock(self->mutex);
        self->deliveredScratch.clear();
        self->mixer.mix(reinterpret_cast<std::int16_t *>(stream), len / 4, self->deliveredScratch);
        if (self->deliveredScratch.empty())
            return;
        ended = self->deliveredScratch;
        for (std::uint64_t id : ended) {
            if (id == self->syncId)
                self->syncDelivered = true;
        }
    }
    self->syncDone.notify_all();
    QMetaObject::invokeMethod(
        &self->receiver, [self, ended] { self->onDelivered(ended); }, Qt::QueuedConnection);
}

std::uint64_t SdlSound::Impl::start(std::vector<std::int16_t> pcm, std::function<void()> done)
{
    const std::uint64_t id = nextId++;
    const std::size_t frames = pcm.size() / 2;
    active.emplace(id, std::move(done));
    {
        std::lock_guard lock(mutex);
        mixer.start(id, std::make_shared<const std::vector<std::int16_t>>(std::move(pcm)));
    }
    // Queued first, woken second: the first buffer the device asks for already holds the sound.
    unpark();
    const auto lengthMs = static_cast<int>(frames * 1000 / SoundDecoder::kRate);
    QTimer::singleShot(lengthMs + kWatchdogSlackMs, &receiver, [this, id] { finish(id); });
    return id;
}

void SdlSound::Impl::waitPlayedOut(std::uint64_t id, std::size_t frames)
{
    {
        std::unique_lock lock(mutex);
        syncId = id;
        syncDelivered = false;
        const auto limit = std::chrono::milliseconds(frames * 1000 / SoundDecoder::kRate + kWatchdogSlackMs);
        syncDone.wait_for(lock, limit, [this] { return syncDelivered; });
        syncId = 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(latencyMs));
    finish(id);
}

void SdlSound::Impl::onDelivered(const std::vector<std::uint64_t> &ids)
{
    for (std::uint64_t id : ids) {
        if (active.count(id))
            QTimer::singleShot(latencyMs, Qt::PreciseTimer, &receiver, [this, id] { finish(id); });
    }
}

void SdlSound::Impl::finish(std::uint64_t id)
{
    auto it = active.find(id);
    if (it == active.end())
        return;
    std::function<void()> done = std::move(it->second);
    active.erase(it);
    parkIfIdle();
    if (done)
        done();
}

void SdlSound::Impl::park()
{
    if (device == 0 || parked)
        return;
    SDL_PauseAudioDevice(device, 1);
    SDL_LockAudioDevice(device);
    parked = true;
    if (!keepOpen)
        releaseTimer.start();
}

void SdlSound::Impl::parkIfIdle()
{
    if (active.empty() && !streaming)
        park();
}

void SdlSound::Impl::drainWithoutDevice()
{
    if (device != 0)
        return;
    const auto elapsed = std::chrono::steady_clock::now() - streamSince;
    const auto due = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() * SoundDecoder::kRate / 1000);
    mixer.stream().drop(static_cast<std::size_t>(due - std::min(due, streamDue)));
    streamDue = std::max(due, streamDue);
}

void SdlSound::Impl::unpark()
{
    if (device == 0 || !parked)
        return;
    releaseTimer.stop();
    SDL_PauseAudioDevice(device, 0);
    SDL_UnlockAudioDevice(device);
    parked = false;
}

SdlSound::SdlSound(std::chrono::milliseconds releaseAfter) : d(std::make_unique<Impl>(releaseAfter)) {}

SdlSound::~SdlSound() = default;

bool SdlSound::sndPlaySound(const std::string &fileName, unsigned flags)
{
    if (!d->ensureDevice())
        return false;
    if ((flags & SND_NOSTOP) && isPlaying())
        return false;
    std::vector<std::int16_t> pcm;
    if (!SoundDecoder::appendFile(fileName, pcm)) {
        if (flags & SND_NODEFAULT)
            return false;
        pcm = BuiltInSounds::defaultSound();
    }
    const std::size_t frames = pcm.size() / 2;
    const std::uint64_t id = d->start(std::move(pcm), {});
    if (!(flags & SND_ASYNC))
        d->waitPlayedOut(id, frames);
    return true;
}

void SdlSound::MessageBeep(unsigned)
{
    if (d->ensureDevice())
        d->start(BuiltInSounds::beep(), {});
}

bool SdlSound::isPlaying() const
{
    return !d->active.empty();
}

void SdlSound::playSequence(std::vector<SoundItem> items, std::function<void()> done)
{
    // The items are decoded into one run of samples, so one clip follows the other without a gap.
    std::vector<std::int16_t> pcm;
    if (d->ensureDevice()) {
        for (const SoundItem &item : items) {
            const bool ok = item.memory ? SoundDecoder::appendMemory(*item.memory, pcm)
                                        : SoundDecoder::appendFile(item.fileName, pcm);
            if (!ok && !item.noDefault) {
                const auto &fallback = BuiltInSounds::defaultSound();
                pcm.insert(pcm.end(), fallback.begin(), fallback.end());
            }
        }
    }
    if (pcm.empty()) {
        QTimer::singleShot(0, &d->receiver, [done = std::move(done)] {
            if (done)
                done();
        });
        return;
    }
    d->start(std::move(pcm), std::move(done));
}

std::uint64_t SdlSound::streamStart()
{
    d->ensureDevice();
    std::uint64_t id = 0;
    {
        std::lock_guard lock(d->mutex);
        id = d->mixer.stream().begin();
        d->streamSince = std::chrono::steady_clock::now();
        d->streamDue = 0;
    }
    d->streaming = true;
    d->unpark();
    return id;
}

std::size_t SdlSound::streamWrite(std::uint64_t stream, const std::int16_t *samples, std::size_t frames)
{
    std::lock_guard lock(d->mutex);
    d->drainWithoutDevice();
    return d->mixer.stream().write(stream, samples, frames);
}

std::uint64_t SdlSound::streamPlayed(std::uint64_t stream) const
{
    std::lock_guard lock(d->mutex);
    d->drainWithoutDevice();
    return d->mixer.stream().played(stream);
}

void SdlSound::streamStop(std::uint64_t stream)
{
    {
        std::lock_guard lock(d->mutex);
        d->drainWithoutDevice();
        d->mixer.stream().end(stream);
        d->streaming = d->mixer.stream().isOpen();
    }
    d->parkIfIdle();
}

void SdlSound::setProblemHandler(std::function<void(const std::string &)> handler)
{
    d->problemHandler = std::move(handler);
    // A problem found while the clock was starting is told as soon as someone listens.
    if (d->device == 0 && d->problemTold && d->problemHandler)
        d->problemHandler("The sound device could not be opened: " + d->problem +
                          ". The clock is silent until it can be; it tries again before every sound.");
}

bool SdlSound::hasDevice() const
{
    return d->ensureDevice();
}

bool SdlSound::devicePaused() const
{
    return d->device == 0 || SDL_GetAudioDeviceStatus(d->device) == SDL_AUDIO_PAUSED;
}

bool SdlSound::deviceOpen() const
{
    return d->device != 0;
}
