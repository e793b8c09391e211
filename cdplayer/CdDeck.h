// The transport rules every CD device shares: modes, play ranges, notices, Next and Prev, the door.
#pragma once

#include "cdplayer/CdAudioDevice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A backend supplies the disc (discArrived, discGone) and the sound (startOutput and how far it has
// played); the deck keeps the position, the mode and the notices. All on the device's thread.
class CdDeck : public CdAudioDevice
{
public:
    std::optional<std::string> takeError() override;
    Mode mode() override;
    CdTime::Tmsf position() override;
    int tracks() override;
    CdTime::Msf length() override;
    CdTime::Msf trackLength(int n) override;
    CdTime::Tmsf trackPosition(int n) override;
    CdText text() override;
    bool setStart(CdTime::Tmsf from) override;
    bool setEnd(CdTime::Tmsf to) override;
    bool play(Notice notice = Notice::Without) override;
    bool seek(CdTime::Tmsf to, Notice notice = Notice::Without) override;
    bool rewind(Notice notice = Notice::Without) override;
    bool stop(Notice notice = Notice::Without) override;
    bool pause(Notice notice = Notice::Without) override;
    bool resume(Notice notice = Notice::Without) override;
    bool next(Notice notice = Notice::Without) override;
    bool previous(Notice notice = Notice::Without) override;
    bool eject(Notice notice = Notice::Without) override;
    void close() override;
    void setNoticeHandler(std::function<void(NoticeResult)> handler) override;

protected:
    // Sends frames [from, to) of the time line to the speakers, replacing what was sent before.
    virtual void startOutput(std::int64_t from, std::int64_t to) = 0;
    virtual void stopOutput() = 0;
    // How many frames of the last startOutput have been played out.
    virtual std::int64_t outputPlayed() = 0;
    // The door: the backend lets the disc go, or takes it back and reads it (discArrived follows).
    virtual void doorOpened() = 0;
    virtual void doorClosed() = 0;
    // The device is being closed (the deck has stopped it already).
    virtual void sourceClosed() = 0;
    // Called after every mode(): the moment to try again for a disc, or to see whether it is still there.
    virtual void poll() {}
    // Notices are waiting: deliverNotices() should run soon from the event loop.
    virtual void noticesQueued() = 0;

    // The device was opened (open() of the backend).
    void setOpened();
    bool isOpened() const { return m_opened; }
    bool hasDisc() const { return m_toc.has_value(); }
    bool doorIsOpen() const { return m_doorOpen; }
    const CdToc &toc() const { return *m_toc; }
    bool isPlaying() const { return m_state == State::Playing; }

    // A disc has been read; it stands stopped at its start.
    void discArrived(CdToc toc);
    // No disc (any more): taken out, unreadable, or the door found open (why is Mode::Open).
    void discGone(Mode why);
    // The reason the device is not ready; kept for takeError() when it is new.
    void reportFailure(const std::string &reason);
    // The next failure is news again, even for the same reason (a player that opens anew says it).
    void forgetFailure() { m_lastError.clear(); }
    // Ends a play that has been played out; returns whether the disc still plays.
    bool refresh();
    // Frames of the play still to come (0 when nothing plays).
    std::int64_t playLeft();
    void deliverNotices();

private:
    enum class State { Stopped, Playing, Paused };

    std::int64_t currentFrame();
    // Ends any play; a pending play notice is superseded or cut short.
    void halt(Notice notice);
    bool playRange(std::int64_t from, std::int64_t to, Notice notice);
    bool moveTo(std::int64_t frame, Notice notice);
    bool transportTo(std::int64_t frame, Notice notice);
    bool completed(Notice notice);
    void queueNotice(NoticeResult result);

    bool m_opened = false;
    bool m_doorOpen = false;
    std::optional<CdToc> m_toc;
    State m_state = State::Stopped;
    std::int64_t m_position = 0; // where the disc stands when it does not play
    std::int64_t m_playFrom = 0;
    std::int64_t m_playTo = 0; // the end of the running or paused play
    std::optional<std::int64_t> m_start, m_end;
    bool m_playNotice = false; // the running play owes a notice
    std::optional<std::string> m_error;
    std::string m_lastError;
    std::function<void(NoticeResult)> m_noticeHandler;
    std::vector<NoticeResult> m_notices;
};
