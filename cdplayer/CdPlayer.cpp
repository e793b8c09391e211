// The CD player's rules: identifying the disc, the one-second poll, the transport, the play modes.
#include "cdplayer/CdPlayer.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <utility>

namespace {

using Mode = CdAudioDevice::Mode;
using Buttons = CdPlayerView::Buttons;

constexpr Buttons bit(CdPlayerView::Button b)
{
    // The enumerator's value is the bit's place, so several buttons fit in one number: value 2
    // gives 4.
    return Buttons(1) << b;
}

std::string twoDigits(int n)
{
    char text[16];
    // The precision pads to two digits and cuts nothing off: 7 becomes "07", 123 stays "123".
    std::snprintf(text, sizeof text, "%.2d", n);
    return text;
}

bool notReady(Mode m)
{
    return m == Mode::NotReady || m == Mode::Open;
}

} // namespace

CdPlayer::CdPlayer(CdPlayerState &flags, CdAudioDevice &device, const Clock &clock, std::string catalogueFile)
    : m_flags(flags), m_device(device), m_clock(clock), m_catalogue(std::move(catalogueFile))
{
    // -1 marks an empty slot, so tests for a track above 0 fail until StartShuffle() has filled
    // the order.
    ShuffleOrder.fill(-1);
    // The notice arrives whether the window is open or not.
    m_device.setNoticeHandler([this](CdAudioDevice::NoticeResult) { MediaPlayer1Notify(); });
}

CdPlayer::~CdPlayer()
{
    // The handler captures this, and the device is merely referenced here, so it must not keep the
    // handler once the player is gone.
    m_device.setNoticeHandler({});
}

std::string CdPlayer::modeWord(int mode)
{
    switch (mode) {
    case Loop:
        return "Loop";
    case Shuffle:
        return "Shuffle";
    case Single:
        return "Single";
    case PlayList:
        return "PlayList";
    default:
        return {};
    }
}

void CdPlayer::FormCreate(CdPlayerView *view)
{
    m_view = view;
    // Makes the next PollTick() identify the disc again, which fills the new window.
    DeviceReady = false;
    // A new window has shown no stopped read-out yet (its buttons start disabled).
    StoppedShown = false;
    m_flags.CDPlayerOpen = true;
    m_pollInterval = kFastPoll;
}

void CdPlayer::FormClose()
{
    m_flags.CDPlayerOpen = false;
    PlayListOpen = false;
    // The device is left alone, so a playing disc plays on. From here on the null view is what
    // keeps the display calls from reaching a closed window.
    m_view = nullptr;
}

void CdPlayer::openDevice(const std::string &device)
{
    m_device.open(device);
    reportDeviceError();
}

void CdPlayer::reportDeviceError()
{
    // The reason is taken from the device even when no window is there to show it.
    if (auto error = m_device.takeError(); error && m_view)
        m_view->showError(*error);
}

CdPlayer::Notice CdPlayer::takeNotice(Command command)
{
    // A choice left in m_notice holds for one command and then falls back to the default, which is
    // a notice for plays and none for the rest.
    switch (std::exchange(m_notice, NoticeChoice::Default)) {
    case NoticeChoice::With:
        return Notice::With;
    case NoticeChoice::Without:
        return Notice::Without;
    case NoticeChoice::Default:
        break;
    }
    return command == Command::Play ? Notice::With : Notice::Without;
}

void CdPlayer::SetButtons(ButtonState state)
{
    Buttons enabled = 0;
    bool mode = false;
    switch (state) {
    case ButtonState::Play:
        enabled = bit(Button::Pause) | bit(Button::Stop) | bit(Button::Next) | bit(Button::Prev) |
                  bit(Button::Eject);
        // Lets PollTick() show the stopped read-out once more when this play ends.
        StoppedShown = false;
        break;
    case ButtonState::Pause:
        enabled = bit(Button::Play) | bit(Button::Eject);
        break;
    case ButtonState::Resume:
        enabled = bit(Button::Pause) | bit(Button::Stop) | bit(Button::Next) | bit(Button::Prev) |
                  bit(Button::Eject) | bit(Button::Record);
        break;
    case ButtonState::Stop:
        enabled = bit(Button::Play) | bit(Button::Next) | bit(Button::Prev) | bit(Button::Eject);
        mode = true;
        break;
    }
    if (m_view) {
        m_view->setTransportButtons(enabled);
        m_view->setModeButtonEnabled(mode);
    }
}

void CdPlayer::showTrack(int n)
{
    // Kept without a window too, as showNames() looks the title up by it.
    m_shownTrack = n;
    if (!m_view)
        return;
    m_view->showTrackNumber(twoDigits(n));
    m_view->showTrackName(m_catalogue.trackName(n));
    m_view->showDiscName(m_catalogue.discName());
}

void CdPlayer::zeroTime()
{
    if (m_view)
        m_view->showTime("00:00");
}

void CdPlayer::showTime(CdTime::Tmsf position)
{
    if (m_view)
        m_view->showTime(twoDigits(CdTime::minutes(position)) + ":" + twoDigits(CdTime::seconds(position)));
}

void CdPlayer::setPollInterval(int ms)
{
    m_pollInterval = ms;
    if (m_view)
        m_view->setPollInterval(ms);
}

void CdPlayer::IdentifyDisc()
{
    const Mode m = m_device.mode();
    if (notReady(m))
        return;
    // A device that reports Paused while the Paused flag is off does not count as the user's pause
    // and is set up afresh below.
    if (m == Mode::Playing || (m == Mode::Paused && Paused)) {
        // A disc that plays (or that the user paused) goes on in its mode.
        SetButtons(m == Mode::Playing ? ButtonState::Play : ButtonState::Pause);
        if (PlayMode == NoMode)
            PlayMode = Loop;
    } else {
        OrderIndex = 0;
        Selection = 1;
        PlayMode = Loop;
        Paused = false;
        StoppedShown = false; // a disc (again): the next poll shows it stopped
    }
    if (m_view) {
        m_view->showModeWord(modeWord(PlayMode));
        m_view->setPlayListEnabled(true);
    }
    DeviceReady = true;
    // The disc is looked up by its track count, its total length, the length of track 1 and its
    // own titles.
    const DiscCatalogue::LookUpResult found = m_catalogue.LookUpDisc(
        m_device.tracks(), m_device.length(), m_device.trackLength(1), m_device.text());
    if (m_view) {
        m_view->showDiscName(m_catalogue.discName());
        m_view->showTrackName(m_catalogue.trackName(1));
        m_shownTrack = 1;
        if (!found.inMemory) {
            m_shownTrack = Selection;
            m_view->showTrackNumber(twoDigits(Selection));
            m_view->showTrackName(m_catalogue.trackName(Selection));
        }
        if (!found.error.empty())
            m_view->showError(found.error);
    }
}

// The stages run in a fixed order: a missing disc, a stop request, a start request, the next step
// of a sequence, then the display. A stage that acts mostly returns, so that the rest works on
// fresh readings at the next tick.
void CdPlayer::PollTick()
{
    reportDeviceError();
    // A slow interval lasts for one tick; the sequence steps set it and the tick after them goes
    // back to the fast one.
    if (m_pollInterval == kSlowPoll)
        setPollInterval(kFastPoll);
    if (!DeviceReady) {
        if (m_view) {
            m_view->showDiscName({});
            m_view->showTrackName({});
            m_view->showTrackNumber("00");
            m_view->showTime("00:00");
        }
        // Tried at each tick until a disc is ready; the normal read-out begins with the tick after
        // that.
        IdentifyDisc();
        return;
    }
    const Mode m = m_device.mode();
    if (notReady(m)) {
        // The next tick blanks the display and looks for a disc again. Clearing OrderIndex keeps
        // the old sequence from going on with another disc.
        DeviceReady = false;
        OrderIndex = 0;
        if (m_view) {
            m_view->setPlayListEnabled(false);
            m_view->closePlayList();
        }
        return;
    }
    const int t = CdTime::track(m_device.position());
    if (m_flags.StopRequest) {
        // The disc stops and the device stays open, so the window can play again; a start asked for
        // together with the stop is dropped, and no sequence goes on.
        m_flags.StopRequest = false;
        m_flags.StartRequest = false;
        OrderIndex = 0;
        Paused = false;
        m_device.stop(takeNotice());
        return;
    }
    if (m_flags.StartRequest) {
        m_flags.StartRequest = false;
        // An alarm that names no mode keeps the current one.
        if (m_flags.StartMode >= Loop && m_flags.StartMode <= PlayList)
            PlayMode = m_flags.StartMode;
        // Shuffle and PlayList start their first track with its end set; a second play from where
        // the disc stands would drop that end, and the next track on the disc would be heard until
        // the next poll found the change of track.
        if (PlayMode == Shuffle) {
            StartShuffle();
        } else if (PlayMode == PlayList) {
            StartPlayList();
        } else {
            // Any value above 0 marks a sequence as running; the play itself starts where the disc
            // stands, not at track 1.
            OrderIndex = 1;
            SetButtons(ButtonState::Play);
            m_device.play(takeNotice(Command::Play));
        }
        return;
    }
    // A sequence moves on when the disc stopped by itself or left the track it was given. The end
    // set for track n is the start of n + 1, so a finished track can show as a change of track.
    // OrderIndex 0 means that no sequence runs.
    if (((m == Mode::Stopped && !Paused) || t != PlayingTrack) && OrderIndex > 0) {
        if (PlayMode == Loop) {
            // Loop does not set PlayingTrack, so the outer test can hold in the middle of a play;
            // this one lets just a stopped disc start over.
            if (m_device.mode() == Mode::Stopped && !Paused) {
                // Loop plays the whole disc again.
                m_device.setStart(m_device.trackPosition(1));
                SetButtons(ButtonState::Play);
                m_device.play(takeNotice(Command::Play));
                return;
            }
        } else if (PlayMode == Shuffle) {
            // The slot after the last track holds -1: with 5 tracks, OrderIndex 5 finds nothing in
            // slot 6, so the sequence ends and the disc goes back to its start.
            if (shuffleTrack(OrderIndex + 1) > 0) {
                ShuffleNext();
                return;
            }
            OrderIndex = 0;
            m_device.rewind(takeNotice());
        } else if (PlayMode == PlayList) {
            if (playableFrom(OrderIndex + 1) > 0) {
                PlayListNext();
                return;
            }
            OrderIndex = 0;
            m_device.rewind(takeNotice());
        }
    }
    // The mode is read again, because a rewind above may have changed it since m was taken.
    if (m_device.mode() == Mode::Playing) {
        if (m_view)
            m_view->showModeWord(modeWord(PlayMode));
        Paused = false;
    }
    // StoppedShown limits this to once for each stop, so later ticks don't overwrite what the user
    // selects with Next and Prev.
    if (m_device.mode() != Mode::Playing && !StoppedShown && !Paused) {
        StoppedShown = true;
        SetButtons(ButtonState::Stop);
        showTrack(Selection);
        zeroTime();
    }
    if (m_device.mode() == Mode::Stopped)
        return;
    // In Shuffle and PlayList the selection is a place in the order, not a track: with track 7 in
    // slot 3, Selection is 3 while the display shows 07.
    Selection = OrderIndex;
    if (PlayMode == Loop || PlayMode == Single)
        Selection = static_cast<std::int16_t>(t);
    showTrack(t);
    showTime(m_device.position());
}

int CdPlayer::shuffleTrack(int i) const
{
    // Places count from 1, and slot 0 is not used. Outside the array the answer is -1, the same as
    // for an empty slot, so callers may ask for the place before the first or after the last.
    return i >= 1 && i <= kMaxTracks ? ShuffleOrder[static_cast<std::size_t>(i)] : -1;
}

int CdPlayer::playListTrack(int k) const
{
    if (k < 1 || k > TDiscRecord::kPlayListSize)
        return 0;
    // Entries hold track numbers from 0, and a negative one is empty: 4 means track 5, and -1
    // gives 0, the sign for no track.
    return std::max(0, m_catalogue.CurrentDisc.PlayListEntries[k - 1] + 1);
}

int CdPlayer::playableFrom(int k) const
{
    // Skips entries for tracks the disc lacks. With the list 3, 12, 5 on a disc of 10 tracks, a
    // search from place 2 gives place 3. The result is a place in the list, not a track.
    for (; k >= 1 && k <= TDiscRecord::kPlayListSize; ++k) {
        const int track = playListTrack(k);
        if (track == 0)
            return 0; // the list ends at its first empty entry
        if (track <= m_device.tracks())
            return k;
    }
    return 0;
}

int CdPlayer::playableBack(int k) const
{
    // The same search towards the front: in the list 3, 12, 5 on 10 tracks, going back from place
    // 2 gives place 1.
    for (; k >= 1 && k <= TDiscRecord::kPlayListSize; --k) {
        const int track = playListTrack(k);
        if (track == 0)
            return 0;
        if (track <= m_device.tracks())
            return k;
    }
    return 0;
}

void CdPlayer::playTrack(int n)
{
    // Start and end hold for the next play() only, so both are set anew for each track, right
    // before it.
    m_device.setStart(m_device.trackPosition(n));
    // The last track plays to the end of the disc.
    if (n < m_device.tracks())
        m_device.setEnd(m_device.trackPosition(n + 1));
    SetButtons(ButtonState::Play);
    m_device.play(takeNotice(Command::Play));
    // PollTick() compares the disc's track with this to see that the sequence must move on.
    PlayingTrack = static_cast<std::int16_t>(n);
    showTrack(n);
    zeroTime();
}

void CdPlayer::StartShuffle()
{
    // Seeded from the time of day, so each start makes a new order.
    const double day = m_clock.Now();
    // The fraction of the day becomes milliseconds: noon, 0.5, gives 43,200,000, and the 1 added
    // keeps the seed above 0.
    std::minstd_rand random(static_cast<unsigned>(std::llround((day - std::floor(day)) * 86'400'000.0)) + 1u);
    ShuffleOrder.fill(-1);
    // The clamp keeps the slots filled below inside the array, whatever the device reports.
    const int tracks = std::clamp(m_device.tracks(), 0, kMaxTracks);
    for (int i = 1; i <= tracks; ++i)
        ShuffleOrder[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    if (tracks > 0) {
        std::uniform_int_distribution<int> draw(1, tracks);
        // Swapping keeps each track in the order exactly once; a draw of the same slot twice
        // changes nothing.
        for (int swaps = 0; swaps < 50; ++swaps) {
            const int a = draw(random);
            const int b = draw(random);
            std::swap(ShuffleOrder[static_cast<std::size_t>(a)], ShuffleOrder[static_cast<std::size_t>(b)]);
        }
    }
    // The selection is taken as a place in the new order, so a start with Selection 3 plays slot 3
    // first. A place beyond the tracks finds -1, and then nothing plays and no sequence runs.
    OrderIndex = Selection;
    const int n = shuffleTrack(OrderIndex);
    if (n <= 0) {
        OrderIndex = 0;
        return;
    }
    playTrack(n);
}

void CdPlayer::ShuffleNext()
{
    setPollInterval(kSlowPoll);
    // Callers have checked that the next slot holds a track; without that, playTrack() would be
    // given -1.
    ++OrderIndex;
    playTrack(shuffleTrack(OrderIndex));
}

void CdPlayer::StartPlayList()
{
    // 0 when no entry from the selection on can be played; then no sequence runs and the device
    // gets no command.
    OrderIndex = static_cast<std::int16_t>(playableFrom(Selection));
    if (OrderIndex > 0)
        playTrack(playListTrack(OrderIndex));
}

void CdPlayer::PlayListNext()
{
    setPollInterval(kSlowPoll);
    // Callers have made the same search and found a place, so this cannot come back as 0 here.
    OrderIndex = static_cast<std::int16_t>(playableFrom(OrderIndex + 1));
    playTrack(playListTrack(OrderIndex));
}

void CdPlayer::MediaPlayer1Click(Button button)
{
    const Mode m = m_device.mode();
    // With nothing playing or paused, Next and Prev move the selection alone and the device gets
    // no command. The selection stays between 1 and the catalogue's track count.
    if (m != Mode::Playing && (button == Button::Next || button == Button::Prev) && !Paused) {
        // Stepping the selection without playing.
        if (button == Button::Next && Selection < m_catalogue.CurrentDisc.Tracks)
            ++Selection;
        if (button == Button::Prev && Selection > 1)
            --Selection;
        if (PlayMode == Shuffle)
            showTrack(std::max(0, shuffleTrack(Selection)));
        else if (PlayMode == PlayList)
            showTrack(playListTrack(Selection));
        else
            showTrack(Selection);
        zeroTime();
        return;
    }
    // Stays true when the button's device command is still to follow in ownAction(); the branches
    // that have started a track themselves clear it.
    bool own = true;
    switch (button) {
    case Button::Play:
        // The play goes on from where the disc was paused, but as a new play it has no end, so the
        // end of the track is set again. On a disc of 10 tracks, Single paused in track 4 ends at
        // the start of 5; for track 10, after is 11 and the disc's end serves.
        if (Paused) {
            SetButtons(ButtonState::Resume);
            int after = 0; // the track whose start ends the play
            if (PlayMode == Shuffle)
                after = shuffleTrack(Selection) + 1;
            else if (PlayMode == Single)
                after = Selection + 1;
            else if (PlayMode == PlayList)
                after = playListTrack(OrderIndex) + 1;
            if (PlayMode == Shuffle || PlayMode == Single || PlayMode == PlayList) {
                if (after >= 2 && after <= m_device.tracks())
                    m_device.setEnd(m_device.trackPosition(after));
                SetButtons(ButtonState::Play);
            }
            Paused = false;
        } else if (PlayMode == Loop) {
            OrderIndex = Selection;
            // Moves to the selected track; the play that follows in ownAction() has no end set and
            // runs to the end of the disc, after which PollTick() starts over at track 1.
            m_device.seek(m_device.trackPosition(Selection), takeNotice());
            SetButtons(ButtonState::Play);
            if (m_view) {
                m_view->showTrackName(m_catalogue.trackName(OrderIndex));
                m_view->showDiscName(m_catalogue.discName());
            }
        } else if (PlayMode == Shuffle) {
            // The sequence step plays its first track itself, with its end: the button's own play
            // would drop that end (see PollTick), or play when the step found nothing to play.
            setPollInterval(kSlowPoll);
            StartShuffle();
            own = false;
        } else if (PlayMode == Single) {
            OrderIndex = Selection;
            m_device.seek(m_device.trackPosition(Selection), takeNotice());
            const int t = CdTime::track(m_device.position());
            m_device.setStart(m_device.trackPosition(t));
            if (t < m_device.tracks())
                m_device.setEnd(m_device.trackPosition(t + 1));
            SetButtons(ButtonState::Play);
            if (m_view) {
                m_view->showTrackName(m_catalogue.trackName(OrderIndex));
                m_view->showDiscName(m_catalogue.discName());
            }
        } else if (PlayMode == PlayList) {
            setPollInterval(kSlowPoll);
            StartPlayList();
            own = false;
        }
        break;
    case Button::Pause:
        // Tells PollTick() that the disc stands still by the user's wish, so it neither moves the
        // sequence on nor shows the stopped read-out.
        Paused = true;
        SetButtons(ButtonState::Pause);
        break;
    case Button::Stop:
        // Ends the sequence before the device stops; otherwise the next PollTick() would take the
        // stop for the end of a track and start the next one.
        OrderIndex = 0;
        SetButtons(ButtonState::Stop);
        showTrack(Selection);
        zeroTime();
        break;
    case Button::Next:
        if (PlayMode == Shuffle && shuffleTrack(OrderIndex + 1) > 0) {
            ShuffleNext();
            own = false;
        } else if (PlayMode == PlayList && playableFrom(OrderIndex + 1) > 0) {
            PlayListNext();
            own = false;
        } else {
            // The sequence has no further track, so the device's own Next runs, with a notice that
            // makes MediaPlayer1Notify() update the selection and the display.
            m_notice = NoticeChoice::With;
        }
        break;
    case Button::Prev:
        // Place 1 has nothing before it, so there, too, the device's own Prev takes over.
        if (PlayMode == Shuffle && OrderIndex > 1 && shuffleTrack(OrderIndex - 1) > 0) {
            --OrderIndex;
            playTrack(shuffleTrack(OrderIndex));
            own = false;
        } else if (const int k = PlayMode == PlayList && OrderIndex > 1 ? playableBack(OrderIndex - 1) : 0;
                   k > 0) {
            OrderIndex = static_cast<std::int16_t>(k);
            playTrack(playListTrack(OrderIndex));
            own = false;
        } else {
            m_notice = NoticeChoice::With;
        }
        break;
    default:
        break;
    }
    if (own)
        ownAction(button);
}

void CdPlayer::ownAction(Button button)
{
    switch (button) {
    case Button::Play:
        m_device.play(takeNotice(Command::Play));
        break;
    case Button::Pause:
        // On a device that is paused already the button resumes the play, and that counts as a
        // play when the notice is chosen.
        if (m_device.mode() == Mode::Paused)
            m_device.resume(takeNotice(Command::Play));
        else
            m_device.pause(takeNotice());
        break;
    case Button::Stop:
        m_device.stop(takeNotice());
        break;
    case Button::Next:
        m_device.next(takeNotice());
        break;
    case Button::Prev:
        m_device.previous(takeNotice());
        break;
    case Button::Eject:
        m_device.eject(takeNotice());
        break;
    default:
        break;
    }
}

void CdPlayer::ModeBtnClick()
{
    if (PlayMode == NoMode)
        return;
    // Goes round the modes 1 to 4: 2 becomes 3, and 4 becomes 1.
    PlayMode = static_cast<std::int16_t>(PlayMode % 4 + 1);
    // The button works only while nothing plays: a sequence left over from the last mode (Single keeps
    // its track once it has played) must not start by itself in the new one.
    OrderIndex = 0;
    if (m_view)
        m_view->showModeWord(modeWord(PlayMode));
}

void CdPlayer::MediaPlayer1Notify()
{
    const CdTime::Tmsf position = m_device.position();
    Selection = static_cast<std::int16_t>(CdTime::track(position));
    showTrack(Selection);
    showTime(position);
    // The next command asks for no notice, not even a play, unless another choice is made before
    // it.
    m_notice = NoticeChoice::Without;
}

void CdPlayer::Button2Click()
{
    // This count is the upper limit when Next steps the selection on a disc that does not play.
    m_catalogue.CurrentDisc.Tracks = static_cast<std::int16_t>(m_device.tracks());
}

void CdPlayer::showNames()
{
    // Without a ready disc the names stay blank, as PollTick() left them.
    if (!m_view || !DeviceReady)
        return;
    m_view->showDiscName(m_catalogue.discName());
    m_view->showTrackName(m_catalogue.trackName(m_shownTrack));
}
