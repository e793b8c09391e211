// The real device on generated disc images through libcdio: tables of contents, CD-Text, what is
// streamed, and the failures that leave it not ready.
#include "cdplayer/cdio/CdioDevice.h"
#include "tests/cdplayer/DiscImage.h"
#include "tests/support/FakeSound.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace CdTime;
using Mode = CdAudioDevice::Mode;
using Notice = CdAudioDevice::Notice;
using NoticeResult = CdAudioDevice::NoticeResult;

namespace {

// FakeSound's streamed() counts the left and right samples singly, while playStream() takes sample
// pairs. A sector is therefore twice kSamplesPerFrame in the first and kSamplesPerFrame in the
// second.
constexpr int kSamplesPerSector = 2 * kSamplesPerFrame;

// Runs the real device on images made for each test, with only the sound output replaced. The
// device keeps using m_sound, so m_sound is declared before it and destroyed after it.
class CdioDeviceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensureApplication(); }

    void SetUp() override
    {
        m_device = std::make_unique<CdioDevice>(m_sound);
        m_device->setNoticeHandler([this](NoticeResult r) { m_notices.push_back(r); });
    }

    std::string image(const std::string &name, const QStringList &args)
    {
        const std::string cue = m_dir.file(name);
        EXPECT_TRUE(makeDiscImage(cue, args));
        return cue;
    }
    // Swaps the last four characters for ".bin", so "four.cue" gives "four.bin". The name passed
    // in must end in a dot and three letters.
    std::string bin(const std::string &cue) const { return cue.substr(0, cue.size() - 4) + ".bin"; }

    // open() returns before the disc has been read, so a test has to wait for the mode it expects.
    // The result is false if that mode does not come within the time given.
    bool waitForMode(Mode m, int ms = 10000)
    {
        return runUntil([&] { return m_device->mode() == m; }, ms);
    }
    // Plays out what the device streams, faster than a sound device would, until pred holds.
    bool playUntil(const std::function<bool()> &pred)
    {
        return runUntil([&] {
            // Eight sectors a turn are about a tenth of a second of music. The stream moves on
            // only through such calls, so positions can be checked to the frame.
            m_sound.playStream(8 * kSamplesPerFrame);
            return pred();
        });
    }
    bool playToTheEnd()
    {
        return playUntil([&] { return m_device->mode() == Mode::Stopped; });
    }

    TempFolder m_dir;
    FakeSound m_sound;
    std::unique_ptr<CdioDevice> m_device;
    std::vector<NoticeResult> m_notices;
};

} // namespace

TEST_F(CdioDeviceTest, CountsAndPlaysOnlyTheAudioTracksWhereverTheDataTrackLies)
{
    for (const char *data : {"", "first", "last"}) {
        SCOPED_TRACE(data);
        QStringList args{"2", "3", "2.5", "4"};
        if (*data)
            args << "--data" << data;
        const std::string cue = image(std::string("disc-") + data + ".cue", args);
        m_device->open(cue);
        ASSERT_TRUE(waitForMode(Mode::Stopped));
        EXPECT_EQ(m_device->tracks(), 4);
        // The lengths in seconds times 75 frames: 2.5 seconds are 187.5 frames, rounded up to 188.
        // Together they make the 863 frames of the disc.
        const std::int64_t frames[] = {150, 225, 188, 300};
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(m_device->trackLength(n), msf(frames[n - 1])) << n;
        EXPECT_EQ(m_device->length(), msf(863));
        EXPECT_EQ(m_device->trackPosition(4), tmsf(4, 0, 0, 0));

        // The whole disc from its start: exactly the audio sectors of the image, the data never.
        ASSERT_TRUE(m_device->play(Notice::With));
        ASSERT_TRUE(playToTheEnd());
        // At the end of the disc there is no following track to name, so the position is the end
        // of track 4, four seconds in.
        EXPECT_EQ(m_device->position(), tmsf(4, 0, 4, 0));
        // A leading data track takes up the first 150 sectors of the image, so the music starts
        // behind it. In the other layouts it starts at sector 0.
        const std::int64_t firstAudio = std::string(data) == "first" ? 150 : 0;
        EXPECT_TRUE(m_sound.streamed() == binSamples(bin(cue), firstAudio, 863));
        // The notice comes through the event loop and may arrive after the mode has already
        // changed to Stopped, so it is waited for.
        ASSERT_TRUE(runUntil([&] { return !m_notices.empty(); }));
        EXPECT_EQ(m_notices, std::vector{NoticeResult::Successful});
        // The next layout uses the same device and must start with no notices and nothing open.
        m_notices.clear();
        m_device->close();
    }
}

TEST_F(CdioDeviceTest, OffersCdTextAndOpensTocSheets)
{
    const std::string cue =
        image("titled.cue", {"1", "2", "--title", "Test Tones", "--performer", "The Sines", "--track-title",
                             "Low", "--track-title", "High", "--toc"});
    m_device->open(cue);
    ASSERT_TRUE(waitForMode(Mode::Stopped));
    const CdText text = m_device->text();
    EXPECT_EQ(text.title, "Test Tones");
    EXPECT_EQ(text.performer, "The Sines");
    EXPECT_EQ(text.trackTitles, (std::vector<std::string>{"Low", "High"}));

    m_device->open(m_dir.file("titled.toc"));
    EXPECT_EQ(m_device->mode(), Mode::NotReady); // another name: the first one is closed
    ASSERT_TRUE(waitForMode(Mode::Stopped));
    EXPECT_EQ(m_device->tracks(), 2);
    EXPECT_EQ(m_device->trackLength(2), msf(150));
}

TEST_F(CdioDeviceTest, StreamsFromWhereItStandsAndFollowsWhatHasBeenPlayed)
{
    const std::string cue = image("four.cue", {"2", "3", "2", "2"});
    m_device->open(cue);
    ASSERT_TRUE(waitForMode(Mode::Stopped));

    // Track 2 alone, with its notice when its last sample has been played.
    ASSERT_TRUE(m_device->setStart(tmsf(2, 0, 0, 0)));
    ASSERT_TRUE(m_device->setEnd(tmsf(3, 0, 0, 0)));
    ASSERT_TRUE(m_device->play(Notice::With));
    ASSERT_TRUE(runUntil([&] { return m_sound.streamed().size() >= 75u * kSamplesPerSector; }));
    // 75 and 10 sectors played are one second and ten frames into track 2. The position follows
    // what has been played, not what has been streamed ahead.
    m_sound.playStream(75 * kSamplesPerFrame + 10 * kSamplesPerFrame);
    EXPECT_EQ(m_device->position(), tmsf(2, 0, 1, 10));
    ASSERT_TRUE(playToTheEnd());
    // Unlike at the end of the disc, the end of track 2 is reported as the start of track 3.
    EXPECT_EQ(m_device->position(), tmsf(3, 0, 0, 0));
    EXPECT_TRUE(m_sound.streamed() == binSamples(bin(cue), 150, 225));
    EXPECT_FALSE(m_sound.streaming());
    ASSERT_TRUE(runUntil([&] { return !m_notices.empty(); }));
    EXPECT_EQ(m_notices, std::vector{NoticeResult::Successful});

    // Paused and resumed: the stream goes on from the sector where it stopped.
    ASSERT_TRUE(m_device->seek(tmsf(3, 0, 1, 0)));
    ASSERT_TRUE(m_device->play());
    ASSERT_TRUE(playUntil([&] { return framesIntoTrack(m_device->position()) >= 75 + 30; }));
    ASSERT_TRUE(m_device->pause());
    const Tmsf paused = m_device->position();
    EXPECT_FALSE(m_sound.streaming());
    ASSERT_TRUE(m_device->resume());
    // Resuming starts a new stream, and streamed() then holds only its samples. Waiting for ten
    // sectors makes sure that the comparison below does not read past the end.
    ASSERT_TRUE(runUntil([&] { return m_sound.streamed().size() >= 10u * kSamplesPerSector; }));
    const auto resumed = m_sound.streamed();
    // Track 3 begins at sector 150 + 225 = 375 of the image. The frames already played of it are
    // added, so a sector lost or repeated by the pause would show.
    const auto expected = binSamples(bin(cue), 375 + framesIntoTrack(paused), 10);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), resumed.begin()));

    // Opening the name that is open keeps the disc playing; close stops it.
    const std::uint64_t stream = m_sound.streamId;
    m_device->open(cue);
    EXPECT_EQ(m_device->mode(), Mode::Playing);
    // The same stream number proves that the music was not stopped and started again.
    EXPECT_EQ(m_sound.streamId, stream);
    m_device->close();
    EXPECT_EQ(m_device->mode(), Mode::NotReady);
    EXPECT_FALSE(m_sound.streaming());
}

TEST_F(CdioDeviceTest, EjectMarksAnImageOpenAndEjectAgainBringsItBack)
{
    const std::string cue = image("four.cue", {"1", "1", "1", "1"});
    m_device->open(cue);
    ASSERT_TRUE(waitForMode(Mode::Stopped));
    ASSERT_TRUE(m_device->play());
    ASSERT_TRUE(m_device->eject());
    EXPECT_FALSE(m_sound.streaming());
    for (int poll = 0; poll < 3; ++poll) { // it stays open: no disc comes back by itself
        EXPECT_EQ(m_device->mode(), Mode::Open);
        // Three rounds of half a second last longer than the one-second interval at which the
        // device looks for a disc, so a disc coming back by itself would be noticed.
        runFor(500);
    }
    EXPECT_EQ(m_device->tracks(), 0);
    ASSERT_TRUE(m_device->eject());
    // The second eject only closes the tray; the image is then read again, which takes a moment as
    // after open().
    ASSERT_TRUE(waitForMode(Mode::Stopped));
    EXPECT_EQ(m_device->tracks(), 4);
    EXPECT_FALSE(m_device->takeError());
}

namespace {

// The name does three jobs: it selects the branch that prepares the case, labels the test, and
// must match the text compared there exactly.
struct Failure
{
    const char *name;
    const char *expected; // part of the message
};

class CdioDeviceFailureTest : public CdioDeviceTest, public ::testing::WithParamInterface<Failure>
{
};

} // namespace

TEST_P(CdioDeviceFailureTest, IsNotReadyWithOneMessageAndAValidImagePlaysAfterwards)
{
    const std::string kind = GetParam().name;
    std::string device;
    if (kind == "missing bin") {
        device = image("nobin.cue", {"1", "1"});
        std::filesystem::remove(bin(device));
    } else if (kind == "damaged cue") {
        device =
            m_dir.write("damaged.cue", "FILE \"damaged.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 0x:zz\n");
        m_dir.write("damaged.bin", std::string(2352 * 75, '\0'));
    } else if (kind == "file that is no sound") {
        device =
            m_dir.write("junk.cue", "FILE \"junk.flac\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
        m_dir.write("junk.flac", "not a sound at all");
    } else if (kind == "folder") {
        device = m_dir.path();
    } else if (kind == "data only") {
        device = image("data.cue", {"--data", "first"});
    } else if (kind == "nothing") {
        device = m_dir.file("no/such/disc.cue");
    } else if (kind == "device that is no drive") {
        device = "/dev/null";
    } else if (kind == "not an image") {
        device = m_dir.write("notes.txt", "a shopping list\n");
    }
    m_device->open(device);
    std::vector<std::string> errors;
    auto poll = [&] {
        EXPECT_EQ(m_device->mode(), Mode::NotReady);
        if (auto e = m_device->takeError())
            errors.push_back(*e);
    };
    ASSERT_TRUE(runUntil([&] {
        poll();
        return !errors.empty();
    }));
    EXPECT_NE(errors[0].find(GetParam().expected), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(device), std::string::npos) << errors[0];
    // The device keeps trying, once a second, without saying it again.
    runUntil(
        [&] {
            poll();
            return false;
        },
        2500);
    EXPECT_EQ(errors.size(), 1u) << errors.back();
    // Opened anew (the player's window made again), it says it once more.
    m_device->open(device);
    ASSERT_TRUE(runUntil([&] {
        poll();
        return errors.size() == 2;
    }));
    EXPECT_EQ(errors[1], errors[0]);

    m_device->open(image("good.cue", {"1", "1"}));
    ASSERT_TRUE(waitForMode(Mode::Stopped));
    ASSERT_TRUE(m_device->play());
    ASSERT_TRUE(runUntil([&] { return !m_sound.streamed().empty(); }));
    EXPECT_EQ(m_device->mode(), Mode::Playing);
    EXPECT_FALSE(m_device->takeError());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CdioDeviceFailureTest,
    ::testing::Values(Failure{"missing bin", "nobin.bin\" that the cue sheet"},
                      Failure{"damaged cue", "cannot be opened: track 1 has no INDEX 01"},
                      Failure{"file that is no sound", "junk.flac\" that the cue sheet"},
                      Failure{"folder", "is neither a CD drive nor a disc image"},
                      Failure{"data only", "has no audio track"}, Failure{"nothing", "does not exist"},
                      Failure{"device that is no drive", "is neither a CD drive nor a disc image"},
                      Failure{"not an image", "is neither a CD drive nor a disc image"}),
    [](const auto &param) {
        std::string name = param.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(CdioDeviceTest, AnImageMendedWhileWaitingIsPickedUpByThePoll)
{
    const std::string cue = image("late.cue", {"1", "2"});
    // The sheet stays in place and only its data file is moved away, so the first attempt fails
    // with an error.
    std::filesystem::rename(bin(cue), m_dir.file("aside.bin"));
    m_device->open(cue);
    ASSERT_TRUE(runUntil([&] { return m_device->mode() == Mode::NotReady && m_device->takeError(); }));
    // There is no second open() here: the device's own repeated attempts have to find the restored
    // file.
    std::filesystem::rename(m_dir.file("aside.bin"), bin(cue));
    ASSERT_TRUE(waitForMode(Mode::Stopped));
    EXPECT_EQ(m_device->tracks(), 2);
}

TEST_F(CdioDeviceTest, WithoutADriveTheDefaultDriveSaysSo)
{
    for (const char *drive : {"/dev/cdrom", "/dev/sr0", "/dev/dvd"}) {
        // The message can only be checked where there is no drive, so a machine that has one of
        // these device files skips the test.
        if (std::filesystem::exists(drive))
            GTEST_SKIP() << "this machine has a CD drive";
    }
    m_device->open("");
    std::optional<std::string> error;
    ASSERT_TRUE(runUntil([&] {
        EXPECT_EQ(m_device->mode(), Mode::NotReady);
        // Kept outside the lambda so that the whole text can be compared afterwards; a later
        // takeError() would not return it again.
        error = m_device->takeError();
        return error.has_value();
    }));
    EXPECT_EQ(*error, "No CD drive was found.");
}
