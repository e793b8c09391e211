// The CD audio device as the CD player uses it: the drive's modes, TMSF positions, and the transport.
#pragma once

#include "cdplayer/CdToc.h"

#include <functional>
#include <optional>
#include <string>

// Every call is made on the thread that made the device and returns at once: reading a disc and
// spinning a drive up happen elsewhere, and what they find shows in mode() a little later. A command
// on a device that holds no disc fails (returns false) and changes nothing.
//
// Positions are TMSF values (CdTime.h) on the disc's audio tracks, numbered 1..tracks() (a data track
// is never counted or played); the start of track n is trackPosition(n), that is n, 0:00:00.
class CdAudioDevice
{
public:
    enum class Mode {
        NotReady, // not open, no disc, a disc that cannot be read or holds no audio track
        Stopped,
        Playing,
        Recording, // never: a CD is not recorded here
        Seeking,   // never: a seek is carried out at once
        Paused,
        Open, // the door is open (an image: ejected)
    };
    // Whether a command asks for the completion notice.
    enum class Notice { Without, With };
    // What the notice says: the command completed (a play: reached its end), a later command that
    // asked for a notice of its own replaced it, a later command without one cut it short, or the
    // disc went away while it ran.
    enum class NoticeResult { Successful, Superseded, Aborted, Failure };

    virtual ~CdAudioDevice() = default;

    // Opens the drive the "Device" setting names: empty for the system's default drive, a device
    // path, or the path of a disc image (.cue with its .bin, .toc, .nrg). Opening the name that is
    // open already keeps what plays (or, without a disc, tries again at once and reports its reason
    // anew); another name closes the first. While no disc can be read the device is not ready and
    // tries again, at most once a second, whenever mode() is asked.
    virtual void open(const std::string &device) = 0;
    // Stops and closes the device: not ready until the next open().
    virtual void close() = 0;
    // Why the device could not be made ready (no drive, a name that names nothing, an image that
    // cannot be opened, a disc without audio), once for each new reason: the next call gives nothing
    // until the reason changes or the device has been ready since. A drive without a disc gives none.
    virtual std::optional<std::string> takeError() = 0;

    virtual Mode mode() = 0;
    // Where the disc plays or stands; 0 without a disc.
    virtual CdTime::Tmsf position() = 0;
    virtual int tracks() = 0;
    // The length of the disc's audio tracks, and of track n; 0 without a disc or for no such track.
    virtual CdTime::Msf length() = 0;
    virtual CdTime::Msf trackLength(int n) = 0;
    // The start of track n; 0 for no such track.
    virtual CdTime::Tmsf trackPosition(int n) = 0;
    // The disc's titles; empty without a disc or CD-Text.
    virtual CdText text() = 0;

    // From and to for the next play() only; false for a position the disc does not have.
    virtual bool setStart(CdTime::Tmsf from) = 0;
    virtual bool setEnd(CdTime::Tmsf to) = 0;
    // Plays from the start set (else from where the disc stands) to the end set (else the end of the
    // disc), and stops there. With a notice, it is Successful once the end has been played out. False,
    // with nothing changed, when the end lies before the start.
    virtual bool play(Notice notice = Notice::Without) = 0;
    // Moves to a position without playing; a disc playing stops.
    virtual bool seek(CdTime::Tmsf to, Notice notice = Notice::Without) = 0;
    // Seeks to the start of track 1.
    virtual bool rewind(Notice notice = Notice::Without) = 0;
    virtual bool stop(Notice notice = Notice::Without) = 0;
    // Pauses a disc that plays (it stays where it is); resume() plays on to the end of that play.
    virtual bool pause(Notice notice = Notice::Without) = 0;
    virtual bool resume(Notice notice = Notice::Without) = 0;
    // The transport's Next: to the start of the following track (the last track stays the last);
    // a disc that played plays on from there to the end of the disc, one that did not is stopped there.
    virtual bool next(Notice notice = Notice::Without) = 0;
    // The transport's Prev: to the start of the preceding track when the position is at the start of
    // a track other than track 1 (its first second: minutes and seconds both 0), else to the start of
    // the current track; playing on as next() does.
    virtual bool previous(Notice notice = Notice::Without) = 0;
    // Opens the door; when it is open, closes it (an image comes back, a drive's tray is pulled in
    // where the drive can) and the disc is read again.
    virtual bool eject(Notice notice = Notice::Without) = 0;

    // Where completion notices go. A notice is delivered from the event loop of the device's thread,
    // never from inside a call to the device. A command with a notice other than play() and resume()
    // completes at once, so its notice follows shortly.
    virtual void setNoticeHandler(std::function<void(NoticeResult)> handler) = 0;
};
