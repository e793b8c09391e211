// The reader thread and its requests, the stream it feeds, and the results carried back to the GUI thread.
#include "cdplayer/cdio/CdioDevice.h"

#include "cdplayer/cdio/CdioDrive.h"
#include "platform/Sound.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;
// Opening again, or asking a drive whether its disc is still there, at most this often.
constexpr auto kRetryInterval = std::chrono::seconds(1);
// The first read after a start is short, so the sound begins soon; later reads are longer, so the
// reader wakes seldom. The stream's queue (two seconds) holds several of them.
constexpr int kFirstReadSectors = 10;
constexpr int kReadSectors = 25;
// How long the reader waits when the stream's queue is full: about one read's worth of playing.
constexpr auto kQueueFullWait = std::chrono::milliseconds(kReadSectors * 1000 / CdTime::kFramesPerSecond);
// Added to the end timer so that it fires just after the computed end, not just before it.
constexpr int kEndSlackMs = 20;

// A run of neighbouring sectors on the disc, read in order; one sector holds one frame of playing
// time.
struct Segment
{
    std::int64_t sector = 0;
    std::int64_t frames = 0;
};

// The generation is the one current when the request was made. It travels back with the result, so
// the GUI thread can tell whether the answer still matters.
struct Request
{
    enum class Kind { Load, Unload, Eject, CloseTray, Check };
    Kind kind = Kind::Load;
    std::string device;
    std::uint64_t generation = 0;
};

} // namespace

// Two threads meet here. The GUI thread leaves requests and jobs under the mutex, and the reader
// thread alone touches the drive. Results go back as queued calls, so the deck's state is changed
// on the GUI thread only.
struct CdioDevice::Impl
{
    Impl(CdioDevice &device, Sound &sound);
    ~Impl();

    // GUI thread.
    void load();
    void request(Request r);
    void onLoaded(std::uint64_t generation, const CdioDrive::Loaded &loaded, bool isImage);
    void onGone(std::uint64_t generation);
    void armEndTimer();
    void setJob(std::uint64_t stream, std::vector<Segment> segments);

    // The reader thread.
    void run();
    void carryOut(CdioDrive &drive, const Request &r);
    // The call runs later in the receiver's thread, so f must carry its values with it and not
    // refer to the reader's locals.
    template <typename F> void post(F f)
    {
        QMetaObject::invokeMethod(&receiver, std::move(f), Qt::QueuedConnection);
    }

    CdioDevice &q;
    Sound &sound;

    // GUI thread only.
    QObject receiver;
    QTimer endTimer;
    std::string name;
    std::uint64_t generation = 0; // a load, a disc: results of an older one are dropped
    bool loading = false;
    bool image = false;
    // These space out the loads and the disc checks that poll() starts.
    SteadyClock::time_point lastTry{}, lastCheck{};
    std::uint64_t stream = 0;
    bool noticesPosted = false;

    // Shared with the reader.
    std::mutex mutex;
    std::condition_variable wake;
    bool quit = false;
    std::deque<Request> requests;
    bool jobChanged = false;
    std::uint64_t jobStream = 0; // 0: nothing to send
    std::uint64_t jobGeneration = 0;
    std::vector<Segment> jobSegments;

    std::thread reader; // started last, when everything it uses exists
};

CdioDevice::Impl::Impl(CdioDevice &device, Sound &s) : q(device), sound(s)
{
    endTimer.setSingleShot(true);
    endTimer.setTimerType(Qt::PreciseTimer);
    // As long as refresh() returns true the timer is set again for what is then left to play.
    QObject::connect(&endTimer, &QTimer::timeout, &receiver, [this] {
        if (q.refresh())
            armEndTimer();
    });
    reader = std::thread([this] { run(); });
}

// quit is tested before the queue, so requests still waiting are not carried out. The join waits
// for a drive or sound call under way, and only then are the members destroyed.
CdioDevice::Impl::~Impl()
{
    {
        std::lock_guard lock(mutex);
        quit = true;
    }
    wake.notify_all();
    reader.join();
}

// The new generation makes the answers to earlier loads stale. The time is taken at the start of
// the load, so a slow one can be followed by the next try without a further wait.
void CdioDevice::Impl::load()
{
    ++generation;
    loading = true;
    lastTry = SteadyClock::now();
    request({Request::Kind::Load, name, generation});
}

void CdioDevice::Impl::request(Request r)
{
    {
        std::lock_guard lock(mutex);
        requests.push_back(std::move(r));
    }
    wake.notify_all();
}

void CdioDevice::Impl::onLoaded(std::uint64_t gen, const CdioDrive::Loaded &loaded, bool isImage)
{
    // With loads 4 and 5 both queued, the answer to 4 is dropped here and loading stays true until
    // that of 5 arrives.
    if (gen != generation)
        return;
    loading = false;
    image = isImage;
    switch (loaded.status) {
    case CdioDrive::Status::Ready:
        q.discArrived(loaded.toc);
        lastCheck = SteadyClock::now();
        break;
    case CdioDrive::Status::NoDisc:
        q.discGone(Mode::NotReady);
        break;
    case CdioDrive::Status::DoorOpen:
        q.discGone(Mode::Open);
        break;
    case CdioDrive::Status::Failed:
        q.reportFailure(loaded.reason);
        break;
    }
}

void CdioDevice::Impl::onGone(std::uint64_t gen)
{
    // Several failed reads can each post this call, so one may arrive when the disc is already
    // known to be gone.
    if (gen == generation && q.hasDisc())
        q.discGone(Mode::NotReady);
}

void CdioDevice::Impl::armEndTimer()
{
    const std::int64_t left = q.playLeft();
    // 75 frames left give 1000 ms, and 1020 with the slack. With nothing left the timer is not
    // started.
    if (left > 0)
        endTimer.start(static_cast<int>(left * 1000 / CdTime::kFramesPerSecond) + kEndSlackMs);
}

// A new job replaces the old one whole. If two are set before the reader looks, it sees only the
// second.
void CdioDevice::Impl::setJob(std::uint64_t s, std::vector<Segment> segments)
{
    {
        std::lock_guard lock(mutex);
        jobStream = s;
        jobGeneration = generation;
        jobSegments = std::move(segments);
        jobChanged = true;
    }
    wake.notify_all();
}

void CdioDevice::Impl::run()
{
    CdioDrive drive;
    // What is being sent: the stream, its segments, how far the reading got, and samples read that
    // the stream's queue has not taken yet.
    std::uint64_t current = 0, currentGeneration = 0;
    std::vector<Segment> segments;
    std::size_t segment = 0;
    std::int64_t doneInSegment = 0;
    std::vector<std::int16_t> pending;
    std::size_t pendingAt = 0; // frames of pending already taken
    bool firstRead = true;
    bool rested = true;

    std::unique_lock lock(mutex);
    while (!quit) {
        if (!requests.empty()) {
            const Request r = std::move(requests.front());
            requests.pop_front();
            lock.unlock();
            carryOut(drive, r);
            lock.lock();
            continue;
        }
        if (jobChanged) {
            jobChanged = false;
            current = jobStream;
            currentGeneration = jobGeneration;
            segments = jobSegments;
            segment = 0;
            doneInSegment = 0;
            pending.clear();
            pendingAt = 0;
            firstRead = true;
        }
        const std::size_t pendingFrames = pending.size() / 2;
        if (current == 0 || (pendingAt == pendingFrames && segment == segments.size())) {
            if (!rested) {
                // Nothing more to read for now: what only reading needs is let go while it waits.
                rested = true;
                lock.unlock();
                drive.rest();
                lock.lock();
                continue;
            }
            wake.wait(lock);
            continue;
        }
        rested = false;
        lock.unlock();
        bool full = false;
        if (pendingAt < pendingFrames) {
            pendingAt +=
                sound.streamWrite(current, pending.data() + 2 * pendingAt, pendingFrames - pendingAt);
            full = pendingAt < pendingFrames;
        } else {
            const Segment &seg = segments[segment];
            const int count = static_cast<int>(std::min<std::int64_t>(
                firstRead ? kFirstReadSectors : kReadSectors, seg.frames - doneInSegment));
            pending.resize(static_cast<std::size_t>(count) * 2 * CdTime::kSamplesPerFrame);
            pendingAt = 0;
            const bool ok = drive.read(seg.sector + doneInSegment, count, pending.data());
            firstRead = false;
            doneInSegment += count;
            if (doneInSegment >= seg.frames) {
                ++segment;
                doneInSegment = 0;
            }
            if (!ok && !drive.isImage() && !drive.discStillThere())
                post([this, gen = currentGeneration] { onGone(gen); });
        }
        lock.lock();
        if (full && !jobChanged && requests.empty() && !quit)
            wake.wait_for(lock, kQueueFullWait);
    }
}

// Runs on the reader thread without the lock. Only Load and Check send something back.
void CdioDevice::Impl::carryOut(CdioDrive &drive, const Request &r)
{
    switch (r.kind) {
    case Request::Kind::Load: {
        const CdioDrive::Loaded loaded = drive.load(r.device);
        post([this, gen = r.generation, loaded, isImage = drive.isImage()] {
            onLoaded(gen, loaded, isImage);
        });
        break;
    }
    case Request::Kind::Unload:
        drive.unload();
        break;
    case Request::Kind::Eject:
        drive.eject();
        break;
    case Request::Kind::CloseTray:
        drive.closeTray(r.device);
        break;
    case Request::Kind::Check:
        if (!drive.discStillThere())
            post([this, gen = r.generation] { onGone(gen); });
        break;
    }
}

CdioDevice::CdioDevice(Sound &sound) : d(std::make_unique<Impl>(*this, sound)) {}

CdioDevice::~CdioDevice()
{
    // Closed here, while the Impl and this class's overrides can still be reached; the base's
    // destructor could no longer call them.
    close();
}

// Opening the same device again without a disc loads at once, without the retry interval, unless a
// load is under way. For another device close() comes before the name changes, so requests it
// causes still carry the old name.
void CdioDevice::open(const std::string &device)
{
    if (isOpened() && device == d->name) {
        if (!hasDisc() && !doorIsOpen()) {
            forgetFailure();
            if (!d->loading)
                d->load();
        }
        return;
    }
    close();
    d->name = device;
    setOpened();
    d->load();
}

void CdioDevice::startOutput(std::int64_t from, std::int64_t to)
{
    if (d->stream != 0)
        d->sound.streamStop(d->stream);
    d->stream = d->sound.streamStart();
    // The time line runs over the audio tracks only; on the disc a data track may lie between them.
    std::vector<Segment> segments;
    // Each step goes to the end of a track or to the end of the stretch. With tracks of 100 and
    // 200 frames, 50 to 250 becomes 50 frames of the first and 150 of the second.
    for (std::int64_t f = from; f < to;) {
        const int t = toc().trackAt(f);
        const std::int64_t end = std::min(to, toc().trackStart(t) + toc().trackFrames(t));
        segments.push_back({toc().sectorOf(f), end - f});
        f = end;
    }
    d->setJob(d->stream, std::move(segments));
    d->armEndTimer();
}

void CdioDevice::stopOutput()
{
    // The reader loses its job before the stream is stopped, so it starts no new work for it.
    d->setJob(0, {});
    d->sound.streamStop(d->stream);
    d->endTimer.stop();
}

std::int64_t CdioDevice::outputPlayed()
{
    return d->stream == 0
               ? 0
               : static_cast<std::int64_t>(d->sound.streamPlayed(d->stream) / CdTime::kSamplesPerFrame);
}

void CdioDevice::doorOpened()
{
    // The answer to a load under way becomes stale and cannot report a disc while the door is
    // open. onLoaded() will then not clear loading, so it is cleared here.
    ++d->generation;
    d->loading = false;
    d->request({Request::Kind::Eject, d->name, d->generation});
}

// An image has no tray to close. The reader keeps the order of the requests, so the tray is closed
// before the disc is read.
void CdioDevice::doorClosed()
{
    if (!d->image)
        d->request({Request::Kind::CloseTray, d->name, d->generation});
    d->load();
}

void CdioDevice::sourceClosed()
{
    ++d->generation;
    d->loading = false;
    d->request({Request::Kind::Unload, d->name, d->generation});
}

void CdioDevice::poll()
{
    if (!isOpened())
        return;
    const auto now = SteadyClock::now();
    if (hasDisc()) {
        // A drive's disc can be taken out without a word; an image stays until ejected.
        if (!d->image && !isPlaying() && now - d->lastCheck >= kRetryInterval) {
            d->lastCheck = now;
            d->request({Request::Kind::Check, d->name, d->generation});
        }
        return;
    }
    // An image with its door open waits for doorClosed(). A real drive is still asked, at most
    // once a second, since its tray can be closed by hand.
    if (d->loading || (doorIsOpen() && d->image) || now - d->lastTry < kRetryInterval)
        return;
    d->load();
}

void CdioDevice::noticesQueued()
{
    // The first notice starts the timer, and later ones join it until it has fired.
    if (std::exchange(d->noticesPosted, true))
        return;
    QTimer::singleShot(0, &d->receiver, [this] {
        // Cleared before the delivery, so a notice queued during it starts a timer of its own.
        d->noticesPosted = false;
        deliverNotices();
    });
}
