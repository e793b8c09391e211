// The CD player's state and rules: one instance, owned by the application object, so it outlives the
// window; the window shows what it is told through CdPlayerView and forwards its clicks and its poll.
#pragma once

#include "cdplayer/CdAudioDevice.h"
#include "cdplayer/CdPlayerState.h"
#include "cdplayer/CdPlayerView.h"
#include "cdplayer/DiscCatalogue.h"
#include "cdplayer/NameEditState.h"

#include <array>
#include <cstdint>
#include <string>

class Clock;

class CdPlayer
{
public:
    using Button = CdPlayerView::Button;
    enum PlayModes : std::int16_t { NoMode = 0, Loop = 1, Shuffle = 2, Single = 3, PlayList = 4 };
    // SetButtons' words.
    enum class ButtonState { Play, Pause, Resume, Stop };
    static constexpr int kMaxTracks = 99; // the most a disc holds
    static constexpr int kFastPoll = 1000;
    static constexpr int kSlowPoll = 2000; // after a sequence step: the device starts the new track first

    CdPlayer(CdPlayerState &flags, CdAudioDevice &device, const Clock &clock, std::string catalogueFile);
    ~CdPlayer();
    CdPlayer(const CdPlayer &) = delete;
    CdPlayer &operator=(const CdPlayer &) = delete;

    // The window is made (it shows the player from now on) and goes away.
    void FormCreate(CdPlayerView *view);
    void FormClose();
    // Opens the drive or image the "Device" setting names; an error is shown.
    void openDevice(const std::string &device);

    void IdentifyDisc();
    void PollTick();
    // A transport button: the player's steps, then the button's own action unless they suppress it.
    void MediaPlayer1Click(Button button);
    void ModeBtnClick();
    // The device's completion notice.
    void MediaPlayer1Notify();
    // "Play list": the record's track count from the device, before the editor opens.
    void Button2Click();
    // The names may have changed (the editors): the disc's and the shown track's names again.
    void showNames();

    // The words of the play modes; empty for mode 0.
    static std::string modeWord(int mode);
    int pollInterval() const { return m_pollInterval; }

    CdPlayerState &flags() { return m_flags; }
    DiscCatalogue &catalogue() { return m_catalogue; }
    NameEditState &nameEdit() { return m_nameEdit; }

    // The player state: zero and false when the program starts, kept while the window is closed.
    std::int16_t PlayMode = NoMode;
    // Loop and Single: a track number; Shuffle and PlayList: a place in the order or the list.
    std::int16_t Selection = 0;
    std::int16_t OrderIndex = 0; // the place the running sequence has reached; 0 none runs
    std::int16_t PlayingTrack = 0;
    // ShuffleOrder[1..T]: every track of the disc once; -1 after the last track.
    std::array<std::int16_t, kMaxTracks + 1> ShuffleOrder;
    bool Paused = false;
    bool DeviceReady = false;
    bool StoppedShown = false;
    bool PlayListOpen = false; // the play list editor is shown

private:
    enum class NoticeChoice { Default, With, Without };
    using Notice = CdAudioDevice::Notice;

    void SetButtons(ButtonState state);
    void showTrack(int n);
    void zeroTime();
    void showTime(CdTime::Tmsf position);
    void setPollInterval(int ms);
    void reportDeviceError();

    // The sequence steps; a start that finds nothing to play leaves the player stopped.
    void StartShuffle();
    void ShuffleNext();
    void StartPlayList();
    void PlayListNext();
    void playTrack(int n);
    // ShuffleOrder[i], -1 outside the order.
    int shuffleTrack(int i) const;
    // The track of play-list entry k, 0 for an empty entry or one outside the list.
    int playListTrack(int k) const;
    // The first entry from k on (back from k) that names a track of the disc; 0 when the list ends first.
    int playableFrom(int k) const;
    int playableBack(int k) const;

    void ownAction(Button button);
    // The notice of the next device command: a play asks for one unless one was refused just before;
    // other commands only when one was asked for.
    enum class Command { Play, Other };
    Notice takeNotice(Command command = Command::Other);

    CdPlayerState &m_flags;
    CdAudioDevice &m_device;
    const Clock &m_clock;
    DiscCatalogue m_catalogue;
    NameEditState m_nameEdit;
    CdPlayerView *m_view = nullptr;
    NoticeChoice m_notice = NoticeChoice::Default;
    int m_pollInterval = kFastPoll;
    int m_shownTrack = 0; // the track whose number and name the read-out shows
};
