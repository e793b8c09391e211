// Opening drives and images through libcdio, reading their tables of contents, and reading audio.
#include "cdplayer/cdio/CdioDrive.h"

#include "cdplayer/cdio/CueSheetDisc.h"

#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/logging.h>
#include <cdio/mmc.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace {

// A drive reports a data track that begins a later session this far after the end of the audio:
// the first session's lead-out (6750 sectors), the next one's lead-in (4500) and its pregap (150).
constexpr std::int64_t kSessionGap = 11400;
constexpr int kSamplesPerSector = 2 * CdTime::kSamplesPerFrame;
// How often paranoia retries a sector before it gives up and moves on.
constexpr int kReadRetries = 5;

// libcdio says why an open failed only through its log. While a load runs on this thread, the log
// is kept here; libcdio's own handler would print to stderr at every retry.
thread_local std::string *t_log = nullptr;
thread_local bool t_readError = false;

void keepLog(cdio_log_level_t level, const char message[])
{
    if (t_log && level >= CDIO_LOG_WARN && t_log->empty() && std::strcmp(message, "init failed") != 0)
        *t_log = message;
}

void onParanoia(long, paranoia_cb_mode_t mode)
{
    if (mode == PARANOIA_CB_READERR || mode == PARANOIA_CB_SKIP)
        t_readError = true;
}

struct LogCapture
{
    LogCapture()
    {
        static std::once_flag once;
        std::call_once(once, [] { cdio_log_set_handler(&keepLog); });
        t_log = &message;
    }
    ~LogCapture() { t_log = nullptr; }
    std::string message;
};

std::string inQuotes(const std::string &s)
{
    return "\"" + s + "\"";
}

bool endsWith(const std::string &s, const char *tail)
{
    const std::size_t n = std::strlen(tail);
    if (s.size() < n)
        return false;
    return std::equal(s.end() - static_cast<std::ptrdiff_t>(n), s.end(), tail,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Whether libcdio knows path as one of the system's CD drives (or a link to one).
bool isKnownDrive(const std::string &path)
{
    std::error_code error;
    const auto target = std::filesystem::canonical(path, error);
    char **drives = cdio_get_devices(DRIVER_DEVICE);
    bool known = false;
    for (char **d = drives; d && *d && !known; ++d)
        known = std::filesystem::canonical(*d, error) == target;
    cdio_free_device_list(drives);
    return known;
}

std::string text(const cdtext_t *cdtext, cdtext_field_t field, track_t track)
{
    const char *s = cdtext ? cdtext_get_const(cdtext, field, track) : nullptr;
    return s ? s : "";
}

} // namespace

struct CdioDrive::Handles
{
    // A cue sheet's rip is read from its files, not through libcdio.
    CueSheetDisc cue;
    bool cueLoaded = false;
    CdIo_t *cdio = nullptr;
    cdrom_drive_t *cdda = nullptr;
    cdrom_paranoia_t *paranoia = nullptr;
    std::int64_t nextSector = -1;

    void releaseAudio()
    {
        if (paranoia)
            cdio_paranoia_free(paranoia);
        if (cdda)
            cdio_cddap_close_no_free_cdio(cdda);
        paranoia = nullptr;
        cdda = nullptr;
        nextSector = -1;
    }
    void release()
    {
        cue.unload();
        cueLoaded = false;
        releaseAudio();
        if (cdio)
            cdio_destroy(cdio);
        cdio = nullptr;
    }
};

CdioDrive::CdioDrive() : m(std::make_unique<Handles>()) {}

CdioDrive::~CdioDrive()
{
    m->release();
}

CdioDrive::Loaded CdioDrive::load(const std::string &device)
{
    m->release();
    Loaded result;
    LogCapture capture;
    auto fail = [&](std::string reason) {
        m->release();
        result.status = Status::Failed;
        result.reason = std::move(reason);
        return result;
    };
    auto withDetail = [&](const std::string &sentence) {
        return capture.message.empty() ? sentence + "." : sentence + ": " + capture.message + ".";
    };

    std::string path = device;
    if (path.empty()) {
        char *found = cdio_get_default_device(nullptr);
        if (!found)
            return fail("No CD drive was found.");
        path = found;
        cdio_free(found);
    }
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0)
        return fail("The CD device " + inQuotes(path) + " does not exist.");

    m_image = S_ISREG(st.st_mode);
    if (S_ISBLK(st.st_mode) || S_ISCHR(st.st_mode)) {
        m->cdio = cdio_open(path.c_str(), DRIVER_DEVICE);
        if (!m->cdio)
            return fail(withDetail("The CD drive " + inQuotes(path) + " cannot be opened"));
        const int tray = mmc_get_tray_status(m->cdio);
        if (tray == 1) {
            m->release();
            result.status = Status::DoorOpen;
            return result;
        }
    } else if (m_image) {
        // A cue sheet is read here, its files as it names them; other images through libcdio's own
        // drivers, chosen by name, else by what the file holds.
        const char *p = path.c_str();
        if (endsWith(path, ".cue"))
            return loadCueSheet(path);
        if (endsWith(path, ".toc") || cdio_is_tocfile(p))
            m->cdio = cdio_open_cdrdao(p);
        else if (endsWith(path, ".nrg") || cdio_is_nrg(p))
            m->cdio = cdio_open_nrg(p);
        else if (endsWith(path, ".bin"))
            m->cdio = cdio_open_bincue(p);
        else if (CueSheetDisc::isCueSheet(path))
            return loadCueSheet(path);
        else
            return fail(inQuotes(path) + " is neither a CD drive nor a disc image.");
        if (!m->cdio)
            return fail(withDetail("The disc image " + inQuotes(path) + " cannot be opened"));
    } else {
        return fail(inQuotes(path) + " is neither a CD drive nor a disc image.");
    }

    const track_t first = cdio_get_first_track_num(m->cdio);
    const track_t count = cdio_get_num_tracks(m->cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) {
        if (!m_image) {
            m->release();
            // A drive without a disc waits quietly; a device that is no CD drive (/dev/null) says so.
            if (!isKnownDrive(path))
                return fail(inQuotes(path) + " is neither a CD drive nor a disc image.");
            result.status = Status::NoDisc;
            return result;
        }
        return fail(withDetail("The disc image " + inQuotes(path) + " holds no tracks"));
    }

    lsn_t lastSession = CDIO_INVALID_LSN;
    if (cdio_get_last_session(m->cdio, &lastSession) != DRIVER_OP_SUCCESS)
        lastSession = CDIO_INVALID_LSN;
    const cdtext_t *cdtext = cdio_get_cdtext(m->cdio);
    result.toc.text.title = text(cdtext, CDTEXT_FIELD_TITLE, 0);
    result.toc.text.performer = text(cdtext, CDTEXT_FIELD_PERFORMER, 0);
    const track_t last = static_cast<track_t>(first + count - 1);
    for (track_t t = first; t <= last; ++t) {
        if (cdio_get_track_format(m->cdio, t) != TRACK_FORMAT_AUDIO)
            continue;
        const lsn_t start = cdio_get_track_lsn(m->cdio, t);
        const track_t following = t == last ? static_cast<track_t>(CDIO_CDROM_LEADOUT_TRACK) : t + 1;
        std::int64_t end = cdio_get_track_lsn(m->cdio, following);
        if (t != last) {
            // The audio ends where the next track's pregap begins; before a data track that begins a
            // later session, at the end of the first session.
            const lsn_t pregap = cdio_get_track_pregap_lsn(m->cdio, following);
            if (pregap != CDIO_INVALID_LSN && pregap > start && pregap < end)
                end = pregap;
            if (cdio_get_track_format(m->cdio, following) != TRACK_FORMAT_AUDIO &&
                lastSession != CDIO_INVALID_LSN && lastSession > 0 &&
                cdio_get_track_lsn(m->cdio, following) == lastSession)
                end = std::max<std::int64_t>(start, lastSession - kSessionGap);
        }
        if (start == CDIO_INVALID_LSN || end <= start)
            continue;
        result.toc.tracks.push_back({start, end - start});
        result.toc.text.trackTitles.push_back(text(cdtext, CDTEXT_FIELD_TITLE, t));
        result.toc.text.trackPerformers.push_back(text(cdtext, CDTEXT_FIELD_PERFORMER, t));
    }
    if (result.toc.tracks.empty())
        return fail("The disc in " + inQuotes(path) + " has no audio track.");

    if (m_image) {
        result.status = Status::Ready;
        return result;
    }
    m->cdda = cdio_cddap_identify_cdio(m->cdio, CDDA_MESSAGE_FORGETIT, nullptr);
    if (!m->cdda || cdio_cddap_open(m->cdda) != 0)
        return fail(withDetail("The disc in " + inQuotes(path) + " cannot be read"));
    m->paranoia = cdio_paranoia_init(m->cdda);
    if (!m->paranoia)
        return fail(withDetail("The disc in " + inQuotes(path) + " cannot be read"));
    // Every check paranoia has, but a sector it cannot read after a few tries is skipped, not waited for.
    cdio_paranoia_modeset(m->paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    cdio_get_media_changed(m->cdio); // from here on a change means this disc went
    result.status = Status::Ready;
    return result;
}

CdioDrive::Loaded CdioDrive::loadCueSheet(const std::string &path)
{
    Loaded result;
    CueSheetDisc::Loaded loaded = m->cue.load(path);
    if (!loaded.ready) {
        result.reason = std::move(loaded.reason);
        return result;
    }
    m->cueLoaded = true;
    result.status = Status::Ready;
    result.toc = std::move(loaded.toc);
    return result;
}

void CdioDrive::unload()
{
    m->release();
}

void CdioDrive::rest()
{
    m->cue.rest();
    // What reading freed goes back to the system: this thread's heap keeps it otherwise, so a disc
    // stopped would hold as much as one that plays.
    malloc_trim(0);
}

void CdioDrive::eject()
{
    m->releaseAudio();
    if (m->cdio && !m_image)
        cdio_eject_media(&m->cdio); // destroys the handle
    m->release();
}

void CdioDrive::closeTray(const std::string &device)
{
    if (m_image)
        return;
    std::string path = device;
    if (path.empty()) {
        char *found = cdio_get_default_device(nullptr);
        if (!found)
            return;
        path = found;
        cdio_free(found);
    }
    driver_id_t driver = DRIVER_DEVICE;
    LogCapture quiet;
    cdio_close_tray(path.c_str(), &driver);
}

bool CdioDrive::discStillThere()
{
    if (!m->cdio)
        return false;
    if (m_image)
        return true;
    LogCapture quiet;
    // A drive that cannot tell whether its disc changed is taken at its word that the tray is shut.
    return cdio_get_media_changed(m->cdio) != 1 && mmc_get_tray_status(m->cdio) != 1;
}

bool CdioDrive::read(std::int64_t sector, int count, std::int16_t *out)
{
    if (m->cueLoaded)
        return m->cue.read(sector, count, out);
    if (m_image) {
        // An image reads back exactly what it holds: paranoia's checks, and the verified stretches it
        // keeps, would only cost memory. Its samples are little-endian.
        const bool ok =
            m->cdio && cdio_read_audio_sectors(m->cdio, out, static_cast<lsn_t>(sector),
                                               static_cast<std::uint32_t>(count)) == DRIVER_OP_SUCCESS;
        if (!ok)
            std::fill_n(out, static_cast<std::size_t>(count) * kSamplesPerSector, std::int16_t{0});
        else if (std::endian::native == std::endian::big)
            for (int i = 0; i < count * kSamplesPerSector; ++i)
                out[i] = static_cast<std::int16_t>(__builtin_bswap16(static_cast<std::uint16_t>(out[i])));
        return ok;
    }
    bool ok = m->paranoia != nullptr;
    for (int i = 0; i < count; ++i) {
        std::int16_t *to = out + static_cast<std::ptrdiff_t>(i) * kSamplesPerSector;
        const std::int16_t *got = nullptr;
        if (m->paranoia) {
            if (sector + i != m->nextSector)
                cdio_paranoia_seek(m->paranoia, static_cast<std::int32_t>(sector + i), SEEK_SET);
            t_readError = false;
            got = cdio_paranoia_read_limited(m->paranoia, &onParanoia, kReadRetries);
            m->nextSector = sector + i + 1;
            ok = ok && got && !t_readError;
        }
        if (got)
            std::copy_n(got, kSamplesPerSector, to);
        else
            std::fill_n(to, kSamplesPerSector, std::int16_t{0});
    }
    return ok;
}
