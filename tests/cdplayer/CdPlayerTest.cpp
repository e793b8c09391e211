// The CD player's rules on the simulated drive: the play modes and their sequences, the transport,
// the Mode button, the alarms' requests, reopening the window, and discs of more than 20 tracks.
#include "cdplayer/CdPlayer.h"
#include "tests/cdplayer/RecordingPlayerView.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/SimulatedCdDevice.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <optional>
#include <set>

using namespace CdTime;
using Mode = CdAudioDevice::Mode;
using Button = CdPlayerView::Button;
using Play = SimulatedCdDevice::Play;

namespace {

// A disc of n tracks of the same length.
CdToc discOf(int n, int seconds = 3, CdText text = {})
{
    return SimulatedCdDevice::disc(std::vector<std::int64_t>(static_cast<std::size_t>(n), seconds * 75),
                                   std::move(text));
}

// One whole track, up to the start of the next or (the last one) to the end of the disc.
Play wholeTrack(int n, int count, int seconds = 3)
{
    return {tmsf(n, 0, 0, 0), n < count ? tmsf(n + 1, 0, 0, 0) : tmsf(n, 0, seconds, 0)};
}

// A player with its drive, its flags, a clock and a view, and the steps a test takes with them.
struct PlayerRig
{
    explicit PlayerRig(const std::string &catalogue) : player(flags, cd, clock, catalogue) {}

    // The window is made and shown: the device opened, the disc identified, the first poll.
    void open(RecordingPlayerView &v)
    {
        player.FormCreate(&v);
        player.openDevice("");
        player.IdentifyDisc();
        player.PollTick();
    }
    void open(const CdToc &disc)
    {
        cd.insertDisc(disc);
        open(view);
    }
    // One poll after its interval has passed.
    void tick()
    {
        const int ms = player.pollInterval();
        clock.advanceMsec(ms);
        cd.advance(std::chrono::milliseconds(ms));
        player.PollTick();
    }
    void run(int seconds)
    {
        for (int elapsed = 0; elapsed < seconds * 1000; elapsed += player.pollInterval())
            tick();
    }
    void click(Button b) { player.MediaPlayer1Click(b); }
    void select(int n)
    {
        while (player.Selection < n)
            click(Button::Next);
        while (player.Selection > n)
            click(Button::Prev);
    }
    void setMode(int mode)
    {
        while (player.PlayMode != mode)
            player.ModeBtnClick();
    }
    void setPlayList(std::vector<int> tracks)
    {
        TDiscRecord &disc = player.catalogue().CurrentDisc;
        for (std::size_t k = 0; k < TDiscRecord::kPlayListSize; ++k)
            disc.PlayListEntries[k] = static_cast<std::int16_t>(k < tracks.size() ? tracks[k] - 1 : -1);
    }
    // The track each stretch the disc was started on begins with.
    std::vector<int> startedTracks() const
    {
        std::vector<int> tracks;
        for (const Play &p : cd.plays())
            tracks.push_back(track(p.from));
        return tracks;
    }

    CdPlayerState flags;
    SimulatedCdDevice cd;
    FakeClock clock{encodeDateTime(2024, 5, 6, 9, 0, 0)};
    CdPlayer player;
    RecordingPlayerView view;
};

struct Folder
{
    TempFolder folder;
};

class CdPlayerTest : public ::testing::Test, protected Folder, protected PlayerRig
{
protected:
    CdPlayerTest() : PlayerRig(folder.file("CDNames.REc")) {}
    // Another player, on a drive of its own.
    std::unique_ptr<PlayerRig> another(const CdToc &disc)
    {
        auto rig = std::make_unique<PlayerRig>(folder.file("other" + std::to_string(++m_others) + ".REc"));
        rig->open(disc);
        return rig;
    }

private:
    int m_others = 0;
};

} // namespace

TEST_F(CdPlayerTest, ANewDiscStoppedIsLoopAtTrackOneWithTheStopButtons)
{
    open(discOf(10));
    EXPECT_TRUE(flags.CDPlayerOpen);
    EXPECT_TRUE(player.DeviceReady);
    EXPECT_EQ(player.PlayMode, CdPlayer::Loop);
    EXPECT_EQ(view.modeWord, "Loop");
    EXPECT_EQ(view.trackNumber, "01");
    EXPECT_EQ(view.time, "00:00");
    EXPECT_EQ(view.discName, "Unknown");
    EXPECT_EQ(view.trackName, "Untitled 1");
    EXPECT_TRUE(view.playListButton);
    EXPECT_TRUE(view.modeButton);
    EXPECT_EQ(view.buttons,
              1u << Button::Play | 1u << Button::Next | 1u << Button::Prev | 1u << Button::Eject);
    player.FormClose();
    EXPECT_FALSE(flags.CDPlayerOpen);
}

TEST_F(CdPlayerTest, NoDiscLeavesTheReadOutBlankAndTriesEachPoll)
{
    open(view);
    EXPECT_FALSE(player.DeviceReady);
    EXPECT_EQ(view.trackNumber, "00");
    EXPECT_FALSE(view.playListButton);
    tick();
    cd.insertDisc(discOf(4));
    tick(); // the drive reads the disc
    tick();
    EXPECT_TRUE(player.DeviceReady);
    EXPECT_EQ(view.discName, "Unknown");
    // Taken out again: not ready, the play list editor closes.
    cd.removeDisc();
    tick();
    EXPECT_FALSE(player.DeviceReady);
    EXPECT_FALSE(view.playListButton);
    EXPECT_EQ(view.playListCloses, 1);
    tick();
    EXPECT_EQ(view.trackNumber, "00");
    EXPECT_EQ(view.discName, "");
}

TEST_F(CdPlayerTest, LoopFromTrackThreePlaysToTheEndThenTheWholeDiscUntilStop)
{
    open(discOf(10));
    select(3);
    click(Button::Play);
    EXPECT_FALSE(view.modeButton);
    run(5);
    EXPECT_EQ(view.trackNumber, "04");
    EXPECT_EQ(view.trackName, "Untitled 4");
    run(65); // 8 tracks to the end, the whole disc of 30 seconds, and again
    ASSERT_EQ(cd.plays().size(), 3u);
    EXPECT_EQ(cd.plays()[0], (Play{tmsf(3, 0, 0, 0), tmsf(10, 0, 3, 0)}));
    EXPECT_EQ(cd.plays()[1], (Play{tmsf(1, 0, 0, 0), tmsf(10, 0, 3, 0)}));
    EXPECT_EQ(cd.plays()[2], cd.plays()[1]);
    click(Button::Stop);
    run(40);
    EXPECT_EQ(cd.plays().size(), 3u);
    EXPECT_EQ(cd.mode(), Mode::Stopped);
    EXPECT_TRUE(view.modeButton);
}

TEST_F(CdPlayerTest, SinglePlaysOneTrackAndTheLastToTheEndOfTheDisc)
{
    for (int n : {4, 10}) {
        SCOPED_TRACE(n);
        auto r = another(discOf(10));
        r->setMode(CdPlayer::Single);
        r->select(n);
        r->click(Button::Play);
        r->run(40);
        EXPECT_EQ(r->cd.plays(), std::vector{wholeTrack(n, 10)});
        EXPECT_EQ(r->cd.mode(), Mode::Stopped);
        EXPECT_TRUE(r->view.modeButton);
    }
}

TEST_F(CdPlayerTest, ShuffleFromOnePlaysEveryTrackOnceThenRewindsAndStops)
{
    open(discOf(12));
    setMode(CdPlayer::Shuffle);
    click(Button::Play);
    EXPECT_EQ(view.interval, CdPlayer::kSlowPoll);
    run(60);
    const std::vector<int> tracks = startedTracks();
    ASSERT_EQ(tracks.size(), 12u);
    EXPECT_EQ(std::set<int>(tracks.begin(), tracks.end()).size(), 12u);
    for (const Play &p : cd.plays())
        EXPECT_EQ(p, wholeTrack(track(p.from), 12));
    EXPECT_EQ(player.OrderIndex, 0);
    EXPECT_EQ(cd.mode(), Mode::Stopped);
    EXPECT_EQ(cd.position(), tmsf(1, 0, 0, 0));
    EXPECT_EQ(view.interval, CdPlayer::kFastPoll);
}

TEST_F(CdPlayerTest, ShuffleFromFivePlaysEntriesFiveToTheEndOfANewOrder)
{
    open(discOf(12));
    setMode(CdPlayer::Shuffle);
    select(5);
    click(Button::Play);
    const auto order = player.ShuffleOrder;
    run(60);
    const std::vector<int> expected(order.begin() + 5, order.begin() + 13);
    EXPECT_EQ(startedTracks(), expected);
    EXPECT_EQ(cd.mode(), Mode::Stopped);
}

TEST_F(CdPlayerTest, PlayListPlaysItsEntriesAndNextAndPrevStepThroughThem)
{
    open(discOf(10));
    setPlayList({3, 1, 5});
    setMode(CdPlayer::PlayList);
    click(Button::Play);
    run(12);
    EXPECT_EQ(startedTracks(), (std::vector{3, 1, 5}));
    EXPECT_EQ(cd.mode(), Mode::Stopped);
    EXPECT_EQ(cd.position(), tmsf(1, 0, 0, 0));

    // Again: Next during track 1 goes to 5, Prev during 5 back to 1.
    select(1);
    click(Button::Play);
    run(4);
    ASSERT_EQ(player.PlayingTrack, 1);
    click(Button::Next);
    EXPECT_EQ(player.PlayingTrack, 5);
    tick();
    click(Button::Prev);
    EXPECT_EQ(player.PlayingTrack, 1);
    run(10);
    EXPECT_EQ(startedTracks(), (std::vector{3, 1, 5, 3, 1, 5, 1, 5}));
    EXPECT_EQ(cd.mode(), Mode::Stopped);
}

TEST_F(CdPlayerTest, NextAndPrevWhileStoppedMoveTheSelectionWithoutPlaying)
{
    open(discOf(10));
    for (int i = 0; i < 12; ++i)
        click(Button::Next);
    EXPECT_EQ(player.Selection, 10);
    EXPECT_EQ(view.trackNumber, "10");
    EXPECT_EQ(view.trackName, "Untitled 10");
    for (int i = 0; i < 12; ++i)
        click(Button::Prev);
    EXPECT_EQ(view.trackNumber, "01");
    // In PlayList the selection is a place in the list: an empty place shows the disc.
    setPlayList({7});
    setMode(CdPlayer::PlayList);
    click(Button::Prev);
    EXPECT_EQ(view.trackNumber, "07");
    click(Button::Next);
    EXPECT_EQ(view.trackNumber, "00");
    EXPECT_EQ(view.trackName, "Unknown");
    EXPECT_TRUE(cd.plays().empty());
}

TEST_F(CdPlayerTest, PauseThenPlayResumesAndStillStopsAtTheEndOfTheTrack)
{
    for (int mode : {CdPlayer::Single, CdPlayer::Shuffle, CdPlayer::PlayList}) {
        SCOPED_TRACE(mode);
        auto r = another(discOf(6));
        r->setPlayList({4, 2});
        r->setMode(mode);
        r->select(2);
        r->click(Button::Play);
        const int playing = r->player.PlayingTrack ? r->player.PlayingTrack : 2;
        r->tick();
        r->click(Button::Pause);
        EXPECT_EQ(r->view.buttons, 1u << Button::Play | 1u << Button::Eject);
        EXPECT_FALSE(r->view.modeButton);
        const Tmsf pausedAt = r->cd.position();
        r->run(5);
        EXPECT_EQ(r->cd.position(), pausedAt);
        EXPECT_EQ(r->cd.mode(), Mode::Paused);
        r->click(Button::Play);
        EXPECT_FALSE(r->player.Paused);
        ASSERT_FALSE(r->cd.plays().empty());
        EXPECT_EQ(r->cd.plays().back(), (Play{pausedAt, tmsf(playing + 1, 0, 0, 0)}));
    }
}

TEST_F(CdPlayerTest, TheModeButtonCyclesAndWorksOnlyWhileStopped)
{
    open(discOf(10));
    std::vector<std::string> words;
    for (int i = 0; i < 4; ++i) {
        player.ModeBtnClick();
        words.push_back(view.modeWord);
    }
    EXPECT_EQ(words, (std::vector<std::string>{"Shuffle", "Single", "PlayList", "Loop"}));
    click(Button::Play);
    EXPECT_FALSE(view.modeButton);
    tick();
    click(Button::Pause);
    EXPECT_FALSE(view.modeButton);
    click(Button::Play);
    click(Button::Stop);
    EXPECT_TRUE(view.modeButton);
}

TEST_F(CdPlayerTest, ChangingTheModeAfterASingleTrackStartsNothingByItself)
{
    open(discOf(10));
    setPlayList({1, 2, 3, 4, 5, 6});
    setMode(CdPlayer::Single);
    select(4);
    click(Button::Play);
    run(8);
    ASSERT_EQ(cd.plays().size(), 1u);
    for (int i = 0; i < 3; ++i) {
        player.ModeBtnClick(); // PlayList, Loop, Shuffle
        run(3);
    }
    EXPECT_EQ(cd.plays().size(), 1u);
    EXPECT_EQ(cd.mode(), Mode::Stopped);
}

TEST_F(CdPlayerTest, ReopeningWhilePlayingKeepsTheModeAndTheDiscPlays)
{
    open(discOf(10, 30));
    setMode(CdPlayer::Shuffle);
    click(Button::Play);
    run(4);
    player.FormClose();
    cd.advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(cd.mode(), Mode::Playing);
    RecordingPlayerView second;
    open(second);
    EXPECT_EQ(player.PlayMode, CdPlayer::Shuffle);
    EXPECT_EQ(second.modeWord, "Shuffle");
    EXPECT_FALSE(second.modeButton);
    EXPECT_TRUE(second.enabled(Button::Stop));
    EXPECT_EQ(cd.plays().size(), 1u); // reopening started nothing

    // Stopped when the window opens: Loop and track 1 again.
    click(Button::Stop);
    player.FormClose();
    RecordingPlayerView third;
    open(third);
    EXPECT_EQ(player.PlayMode, CdPlayer::Loop);
    EXPECT_EQ(player.Selection, 1);
    EXPECT_EQ(third.trackNumber, "01");
    EXPECT_TRUE(third.enabled(Button::Play));
    EXPECT_TRUE(third.modeButton);
}

TEST_F(CdPlayerTest, ReopeningWhilePausedOffersPlayToResume)
{
    open(discOf(10));
    setMode(CdPlayer::Single);
    select(3);
    click(Button::Play);
    tick();
    click(Button::Pause);
    player.FormClose();
    RecordingPlayerView second;
    open(second);
    EXPECT_EQ(player.PlayMode, CdPlayer::Single);
    EXPECT_TRUE(second.enabled(Button::Play));
    player.MediaPlayer1Click(Button::Play);
    EXPECT_EQ(cd.mode(), Mode::Playing);
    EXPECT_EQ(cd.plays().back().to, tmsf(4, 0, 0, 0));
}

TEST_F(CdPlayerTest, AStartRequestWaitsForADiscAndPlaysInItsMode)
{
    flags.StartRequest = true;
    flags.StartMode = CdPlayerState::Shuffle;
    open(view);
    run(3);
    EXPECT_TRUE(flags.StartRequest);
    cd.insertDisc(discOf(4));
    tick(); // the drive reads the disc
    tick(); // identified
    tick(); // carried out
    EXPECT_FALSE(flags.StartRequest);
    EXPECT_EQ(player.PlayMode, CdPlayer::Shuffle);
    tick();
    EXPECT_EQ(view.modeWord, "Shuffle");
    run(20);
    // Each track once, each to its own end: the first track's end is kept.
    const std::vector<int> tracks = startedTracks();
    EXPECT_EQ(std::set<int>(tracks.begin(), tracks.end()), (std::set<int>{1, 2, 3, 4}));
    ASSERT_EQ(tracks.size(), 4u);
    for (const Play &p : cd.plays())
        EXPECT_EQ(p, wholeTrack(track(p.from), 4));
}

TEST_F(CdPlayerTest, AStartRequestWithoutAModeKeepsTheCurrentOne)
{
    open(discOf(5));
    setMode(CdPlayer::Single);
    flags.StartRequest = true; // a first CDROM alarm without a mode word: StartMode is still 0
    tick();
    EXPECT_EQ(player.PlayMode, CdPlayer::Single);
    EXPECT_EQ(cd.mode(), Mode::Playing);
    click(Button::Stop);
    player.ModeBtnClick();
    EXPECT_EQ(view.modeWord, "PlayList");
}

TEST_F(CdPlayerTest, AStopRequestStopsWithoutClosingAndLeavesNoStartPending)
{
    open(discOf(5));
    click(Button::Play);
    tick();
    // The alarm's stop action sets both.
    flags.StopRequest = true;
    flags.StartRequest = true;
    tick();
    EXPECT_EQ(cd.mode(), Mode::Stopped);
    EXPECT_FALSE(flags.StopRequest);
    EXPECT_FALSE(flags.StartRequest);
    run(10);
    EXPECT_EQ(cd.plays().size(), 1u); // Loop did not start again
    EXPECT_TRUE(view.enabled(Button::Play));
    // The device is still open: the window plays again.
    click(Button::Play);
    EXPECT_EQ(cd.mode(), Mode::Playing);
    // Closed and opened again: it stays as it is.
    click(Button::Stop);
    player.FormClose();
    RecordingPlayerView second;
    open(second);
    run(3);
    EXPECT_EQ(cd.mode(), Mode::Stopped);
}

TEST_F(CdPlayerTest, AStartThatFindsNothingToPlayLeavesThePlayerStopped)
{
    // A disc without audio tracks, and a play list that is empty or selected past its end.
    open(discOf(0));
    setMode(CdPlayer::Shuffle);
    click(Button::Play);
    EXPECT_EQ(cd.mode(), Mode::Stopped);
    EXPECT_EQ(player.OrderIndex, 0);

    auto r = another(discOf(5));
    r->setMode(CdPlayer::PlayList);
    r->click(Button::Play); // the new disc's list is empty
    r->flags.StartRequest = true;
    r->tick();
    r->setPlayList({2});
    r->select(3);
    r->click(Button::Play); // entry 3 of a list of one
    r->run(2);
    EXPECT_TRUE(r->cd.plays().empty());
    EXPECT_EQ(r->cd.mode(), Mode::Stopped);
    EXPECT_EQ(r->player.OrderIndex, 0);
}

TEST_F(CdPlayerTest, APlayListEntryNamingAMissingTrackIsSkipped)
{
    open(discOf(4));
    setPlayList({2, 9, 4});
    setMode(CdPlayer::PlayList);
    click(Button::Play);
    run(12);
    EXPECT_EQ(startedTracks(), (std::vector{2, 4}));
}

TEST_F(CdPlayerTest, DiscsOfMoreThanTwentyTracks)
{
    for (int count : {25, 45}) {
        SCOPED_TRACE(count);
        auto r = another(discOf(count, 1));
        for (int i = 0; i < count + 3; ++i)
            r->click(Button::Next);
        EXPECT_EQ(r->view.trackNumber, std::to_string(count));
        EXPECT_EQ(r->view.trackName, "Track " + std::to_string(count));
        // A place past the 40 entries of the play list is the end of the list.
        r->setMode(CdPlayer::PlayList);
        r->click(Button::Next);
        EXPECT_EQ(r->view.trackNumber, "00");
        // Shuffle plays every track once.
        r->setMode(CdPlayer::Shuffle);
        r->select(1);
        r->click(Button::Play);
        r->run(3 * count);
        std::vector<int> tracks = r->startedTracks();
        std::sort(tracks.begin(), tracks.end());
        std::vector<int> all(static_cast<std::size_t>(count));
        std::iota(all.begin(), all.end(), 1);
        EXPECT_EQ(tracks, all);
        EXPECT_EQ(r->cd.mode(), Mode::Stopped);
    }
}

TEST_F(CdPlayerTest, TheReadOutFollowsNextWhilePlayingThroughTheCompletionNotice)
{
    open(discOf(10));
    click(Button::Play);
    tick();
    click(Button::Next);
    cd.deliverNotices();
    EXPECT_EQ(player.Selection, 2);
    EXPECT_EQ(view.trackNumber, "02");
    tick();
    EXPECT_EQ(cd.mode(), Mode::Playing);
    EXPECT_EQ(view.trackName, "Untitled 2");
}

TEST_F(CdPlayerTest, ANewDiscTakesItsNamesFromCdText)
{
    open(discOf(3, 3, CdText{"Evening Tones", "Band", {"First", "", "Third"}, {}}));
    EXPECT_EQ(view.discName, "Band - Evening Tones");
    EXPECT_EQ(view.trackName, "First");
    click(Button::Next);
    EXPECT_EQ(view.trackName, "Untitled 2");
}

TEST_F(CdPlayerTest, ADeviceErrorIsShownOnceForEachReason)
{
    cd.failOpening("No CD drive");
    open(view);
    run(3);
    EXPECT_EQ(view.errors, std::vector<std::string>{"No CD drive"});
}

TEST_F(CdPlayerTest, ACatalogueThatCannotBeWrittenKeepsTheDiscInMemoryAndSaysSoOnce)
{
    // A file size limit makes the write fail, for root too.
    std::optional<FileSizeLimit> limit(std::in_place, 100);
    open(discOf(4, 3, CdText{"Kept", "", {}, {}}));
    run(3);
    cd.eject();
    run(2);
    cd.eject(); // the same disc back
    run(3);
    player.FormClose();
    RecordingPlayerView second;
    open(second);
    limit.reset();
    EXPECT_EQ(view.errors.size(), 1u);
    EXPECT_TRUE(second.errors.empty());
    EXPECT_EQ(second.discName, "Kept");
    EXPECT_FALSE(folder.exists("CDNames.REc"));
}
