// The transport rules: what each command does to the mode, the position and the notices.
#include "cdplayer/CdDeck.h"

#include <algorithm>
#include <utility>

std::optional<std::string> CdDeck::takeError()
{
    // The exchange empties m_error, so a reason is handed out once. m_lastError keeps its text,
    // and reportFailure() uses that to hold back a repeat of the same reason.
    return std::exchange(m_error, std::nullopt);
}

CdAudioDevice::Mode CdDeck::mode()
{
    // Settles a play whose last frame has gone out, so that it reads as Stopped and not as
    // Playing.
    refresh();
    Mode m = Mode::NotReady;
    if (m_opened && m_doorOpen)
        m = Mode::Open;
    else if (m_opened && m_toc) {
        m = m_state == State::Playing  ? Mode::Playing
            : m_state == State::Paused ? Mode::Paused
                                       : Mode::Stopped;
    }
    // The answer was worked out above, so a disc that poll() finds or loses shows from the next
    // call on.
    poll();
    return m;
}

CdTime::Tmsf CdDeck::position()
{
    refresh();
    return m_toc ? m_toc->tmsfAt(currentFrame()) : 0;
}

int CdDeck::tracks()
{
    return m_toc ? m_toc->count() : 0;
}

CdTime::Msf CdDeck::length()
{
    return m_toc ? CdTime::msf(m_toc->discFrames()) : 0;
}

CdTime::Msf CdDeck::trackLength(int n)
{
    return m_toc && m_toc->hasTrack(n) ? CdTime::msf(m_toc->trackFrames(n)) : 0;
}

CdTime::Tmsf CdDeck::trackPosition(int n)
{
    return m_toc && m_toc->hasTrack(n) ? CdTime::tmsf(n, 0, 0, 0) : 0;
}

CdText CdDeck::text()
{
    return m_toc ? m_toc->text : CdText{};
}

bool CdDeck::setStart(CdTime::Tmsf from)
{
    const std::int64_t f = m_toc ? m_toc->frameOf(from) : -1;
    // No disc and a position the disc lacks both come out negative, so one test covers both and an
    // earlier start is kept.
    if (f < 0)
        return false;
    m_start = f;
    return true;
}

bool CdDeck::setEnd(CdTime::Tmsf to)
{
    const std::int64_t f = m_toc ? m_toc->frameOf(to) : -1;
    if (f < 0)
        return false;
    m_end = f;
    return true;
}

bool CdDeck::play(Notice notice)
{
    refresh();
    if (!m_toc)
        return false;
    const std::int64_t from = m_start.value_or(currentFrame());
    const std::int64_t to = m_end.value_or(m_toc->discFrames());
    // Start and end serve one play. They are cleared before the range check, so a refused play
    // uses them up too, while a play already running goes on.
    m_start.reset();
    m_end.reset();
    if (to < from)
        return false;
    return playRange(from, to, notice);
}

bool CdDeck::seek(CdTime::Tmsf to, Notice notice)
{
    // This comes before any halt: a play that has just run out gets its Successful notice here,
    // where halt() would report it as cut short.
    refresh();
    const std::int64_t f = m_toc ? m_toc->frameOf(to) : -1;
    if (f < 0)
        return false;
    return moveTo(f, notice);
}

bool CdDeck::rewind(Notice notice)
{
    refresh();
    return m_toc && moveTo(0, notice);
}

bool CdDeck::stop(Notice notice)
{
    refresh();
    if (!m_toc)
        return false;
    halt(notice);
    m_state = State::Stopped;
    return completed(notice);
}

bool CdDeck::pause(Notice notice)
{
    refresh();
    if (!m_toc)
        return false;
    if (m_state == State::Playing) {
        // halt() stores the frame reached and leaves the state Stopped, so Paused has to be set
        // after it. m_playTo keeps its value for resume(): a play of frames 0 to 1000 paused at
        // 400 goes on as 400 to 1000.
        halt(notice);
        m_state = State::Paused;
    }
    return completed(notice);
}

bool CdDeck::resume(Notice notice)
{
    refresh();
    if (!m_toc || m_state != State::Paused)
        return false;
    return playRange(m_position, m_playTo, notice);
}

bool CdDeck::next(Notice notice)
{
    refresh();
    if (!m_toc)
        return false;
    const int t = m_toc->trackAt(currentFrame());
    return transportTo(m_toc->trackStart(std::min(t + 1, m_toc->count())), notice);
}

bool CdDeck::previous(Notice notice)
{
    refresh();
    if (!m_toc)
        return false;
    const CdTime::Tmsf at = m_toc->tmsfAt(currentFrame());
    const int t = CdTime::track(at);
    // Frames are left out of the test, so the whole first second counts as the start: track 3 at
    // 0:00:40 goes to track 2, but at 0:01:00 back to the start of track 3.
    const bool atStart = CdTime::minutes(at) == 0 && CdTime::seconds(at) == 0;
    return transportTo(m_toc->trackStart(atStart && t > 1 ? t - 1 : t), notice);
}

bool CdDeck::eject(Notice notice)
{
    refresh();
    if (!m_opened)
        return false;
    if (m_doorOpen) {
        m_doorOpen = false;
        doorClosed();
    } else {
        // The play is ended and its notice settled while the disc is still held. The branch asks
        // for an open device, not for a disc, so an empty drive opens too.
        halt(notice);
        m_state = State::Stopped;
        m_toc.reset();
        m_doorOpen = true;
        doorOpened();
    }
    return completed(notice);
}

void CdDeck::close()
{
    refresh();
    if (!m_opened)
        return;
    halt(Notice::Without);
    m_state = State::Stopped;
    m_toc.reset();
    m_opened = false;
    m_doorOpen = false;
    m_start.reset();
    m_end.reset();
    sourceClosed();
}

void CdDeck::setNoticeHandler(std::function<void(NoticeResult)> handler)
{
    m_noticeHandler = std::move(handler);
}

void CdDeck::setOpened()
{
    m_opened = true;
    m_doorOpen = false;
    m_lastError.clear();
    m_error.reset();
}

void CdDeck::discArrived(CdToc toc)
{
    // Ends a play of the former disc first. halt() writes the frame reached into m_position, so
    // the reset to 0 must follow it.
    halt(Notice::Without);
    m_toc = std::move(toc);
    m_doorOpen = false;
    m_state = State::Stopped;
    m_position = 0;
    m_start.reset();
    m_end.reset();
    m_lastError.clear();
}

void CdDeck::discGone(Mode why)
{
    // The owed notice is taken here, before halt(), which would otherwise queue it as Aborted
    // instead of Failure.
    if (m_state == State::Playing && m_playNotice) {
        m_playNotice = false;
        queueNotice(NoticeResult::Failure);
    }
    halt(Notice::Without);
    m_state = State::Stopped;
    m_toc.reset();
    m_start.reset();
    m_end.reset();
    m_doorOpen = why == Mode::Open;
}

void CdDeck::reportFailure(const std::string &reason)
{
    if (reason == m_lastError)
        return;
    m_lastError = reason;
    m_error = reason;
}

bool CdDeck::refresh()
{
    if (m_state != State::Playing)
        return false;
    // outputPlayed() counts from the start of the play, so it is held against the length of the
    // range: a play from 1000 to 1750 is over at 750.
    if (outputPlayed() < m_playTo - m_playFrom)
        return true;
    stopOutput();
    // The disc stands at the end it played to, so a play() with no start set goes on from there.
    m_position = m_playTo;
    m_state = State::Stopped;
    if (std::exchange(m_playNotice, false))
        queueNotice(NoticeResult::Successful);
    return false;
}

std::int64_t CdDeck::playLeft()
{
    return m_state == State::Playing ? std::max<std::int64_t>(0, m_playTo - m_playFrom - outputPlayed()) : 0;
}

void CdDeck::deliverNotices()
{
    // The list is swapped out first: a handler may give a command that queues another notice, and
    // that must not change the vector being walked.
    auto notices = std::exchange(m_notices, {});
    for (NoticeResult r : notices) {
        if (m_noticeHandler)
            m_noticeHandler(r);
    }
}

std::int64_t CdDeck::currentFrame()
{
    if (m_state != State::Playing)
        return m_position;
    // The output may count past the end of the range; the position stays at m_playTo at most.
    return std::min(m_playFrom + outputPlayed(), m_playTo);
}

void CdDeck::halt(Notice notice)
{
    if (m_state == State::Playing) {
        // The frame must be read while the state is still Playing and the output still runs, as
        // currentFrame() depends on both.
        m_position = currentFrame();
        stopOutput();
        m_state = State::Stopped;
    }
    if (std::exchange(m_playNotice, false))
        queueNotice(notice == Notice::With ? NoticeResult::Superseded : NoticeResult::Aborted);
}

bool CdDeck::playRange(std::int64_t from, std::int64_t to, Notice notice)
{
    // Settles the notice of the former play before m_playNotice is overwritten for the new one.
    halt(notice);
    // An empty range, such as a play from the very end of the disc, completes at once without
    // starting the output.
    if (from >= to) {
        m_position = from;
        m_state = State::Stopped;
        return completed(notice);
    }
    m_state = State::Playing;
    m_playFrom = from;
    m_playTo = to;
    m_playNotice = notice == Notice::With;
    startOutput(from, to);
    return true;
}

bool CdDeck::moveTo(std::int64_t frame, Notice notice)
{
    halt(notice);
    m_state = State::Stopped;
    m_position = frame;
    return completed(notice);
}

bool CdDeck::transportTo(std::int64_t frame, Notice notice)
{
    // Just a playing disc plays on from the new place; a paused one ends up stopped there, through
    // moveTo().
    if (m_state == State::Playing)
        return playRange(frame, m_toc->discFrames(), notice);
    return moveTo(frame, notice);
}

bool CdDeck::completed(Notice notice)
{
    if (notice == Notice::With)
        queueNotice(NoticeResult::Successful);
    return true;
}

void CdDeck::queueNotice(NoticeResult result)
{
    m_notices.push_back(result);
    noticesQueued();
}
