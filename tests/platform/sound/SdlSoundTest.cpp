// The SDL device through SDL's disk driver, which writes the output stream to a file.
#include "platform/sound/SdlSound.h"
#include "platform/sound/BuiltInSounds.h"
#include "platform/sound/SoundMixer.h"
#include "tests/platform/sound/WavWriter.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestCoreApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

// Plays sounds of constant sample values through SdlSound and then counts and locates those values
// in the raw stream that SDL's disk driver wrote, so order, gaps, ramps and lengths show as plain
// numbers. The fixture sets the SDL variables, makes the device and pumps the Qt event loop, from
// which the done callbacks arrive. closeAndCapture() destroys the device before it reads the file,
// so it ends the playing part of a test. The tests outside the fixture make their own SdlSound
// with another driver setting, to check release, running without a device and late opening. The
// SDL variables belong to the whole process, so they are set again before a device is made that
// depends on them.
constexpr int kRate = 44100;
// The disk driver hands over one 512-frame buffer and then sleeps 11 ms.
constexpr int kDiskBufferMs = 11;

// The result is a flat run of samples. As a mono clip, one entry is one frame; where a test hands
// it to streamWrite() as interleaved stereo, it asks for twice the frames.
std::vector<std::int16_t> constant(int frames, std::int16_t value)
{
    return std::vector<std::int16_t>(frames, value);
}

class SdlSoundTest : public ::testing::Test
{
protected:
    // The waits below run Qt event loops and timers, which need an application object, so it is
    // made before the first test of the suite.
    static void SetUpTestSuite() { testCoreApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_capture = path("capture.raw");
        // SDL picks its driver and output file from these variables when audio is opened, so both
        // must be set before the SdlSound is made and first used.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_capture.c_str(), 1);
        m_sound = std::make_unique<SdlSound>();
        ASSERT_TRUE(m_sound->hasDevice());
    }

    std::string path(const char *name) const { return m_dir.filePath(name).toStdString(); }

    // Written with writeWav()'s defaults, one channel at 44100 Hz, so no resampling changes the
    // sample values or their number.
    std::string wavFile(const char *name, const std::vector<std::int16_t> &mono)
    {
        writeWav(path(name), mono);
        return path(name);
    }

    // Runs the event loop until pred holds or ms have passed; returns pred.
    bool runUntil(const std::function<bool()> &pred, int ms = 5000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!pred() && clock.elapsed() < ms) {
            // The 2 ms timer ends the nested loop even when nothing else happens. In between, the
            // thread sleeps in exec() and queued callbacks are delivered, which a plain sleep
            // would not do.
            QEventLoop loop;
            QTimer::singleShot(2, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // Evaluated once more after the loop, so a condition that came true during the last wait
        // still counts. The predicate must therefore bear being called again.
        return pred();
    }

    // The limit passed on is a second longer than the wait, so it is the predicate that normally
    // ends it, and events are handled all the while.
    void runFor(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        runUntil([&] { return clock.elapsed() >= ms; }, ms + 1000);
    }

    // The left channel of everything written so far. Closing the device flushes the file.
    std::vector<std::int16_t> closeAndCapture()
    {
        // m_sound is null from here on, so a test may not use the device after this call.
        m_sound.reset();
        std::ifstream in(m_capture, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> left;
        // A frame is four bytes, left then right, low byte first; bytes 2 and 3 are passed over
        // and an incomplete frame at the end is dropped. The bytes 0x80 0x3E give 0x3E80, which is
        // 16000. The casts to uint8_t keep a low byte of 0x80 or more from being sign-extended
        // over the high byte.
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
            left.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                     static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        return left;
    }

    // Members are destroyed in reverse order, so the folder declared first outlives the device
    // that writes into it.
    QTemporaryDir m_dir;
    std::string m_capture;
    std::unique_ptr<SdlSound> m_sound;
};

// Returns an index counted from the start of the vector, even when the search begins at from, or
// -1 if the value is not there. A from past the end is clamped and finds nothing.
std::ptrdiff_t find(const std::vector<std::int16_t> &in, std::int16_t value, std::size_t from = 0)
{
    auto it = std::find(in.begin() + std::min(from, in.size()), in.end(), value);
    return it == in.end() ? -1 : it - in.begin();
}

} // namespace

TEST_F(SdlSoundTest, AsyncSoundCutsOffThePlayingOneWithARamp)
{
    const std::string loud = wavFile("loud.wav", constant(kRate, 16000));
    // A clip of zeros adds nothing to the output, so whatever is heard after the cut is the ramp
    // of the loud clip alone.
    const std::string quiet = wavFile("quiet.wav", constant(kRate / 5, 0));
    ASSERT_TRUE(m_sound->sndPlaySound(loud, Sound::SND_ASYNC));
    runFor(150);
    ASSERT_TRUE(m_sound->sndPlaySound(quiet, Sound::SND_ASYNC));
    ASSERT_TRUE(runUntil([&] { return !m_sound->isPlaying(); }));

    const auto out = closeAndCapture();
    // Measuring starts at the first loud sample, which leaves the step from silence up to 16000
    // out of the largest jump.
    const auto first = find(out, 16000);
    ASSERT_GE(first, 0);
    int played = 0, jump = 0;
    for (std::size_t i = first; i + 1 < out.size(); ++i) {
        played += out[i] == 16000;
        jump = std::max(jump, std::abs(out[i + 1] - out[i]));
    }
    EXPECT_LT(played, kRate / 2); // cut off, not played to its end
    EXPECT_GT(played, kRate / 20);
    // The limit is 80 per frame. A fall from 16000 over 220 frames takes about 73 per frame, while
    // a hard cut would show as a jump of 16000.
    EXPECT_LE(jump, 16000 / 200); // a ramp of 220 frames, no click
}

TEST_F(SdlSoundTest, NoStopIsSkippedWhileAnySoundPlays)
{
    const std::string first = wavFile("first.wav", constant(kRate / 4, 8000));
    const std::string second = wavFile("second.wav", constant(kRate / 10, -8000));
    // With SND_NOSTOP a sound is refused, and false returned, while another plays; without it the
    // new sound would cut off the old one.
    const unsigned noStop = Sound::SND_ASYNC | Sound::SND_NOSTOP;
    std::vector<SoundItem> clip{SoundItem::inMemory(
        std::make_shared<const std::vector<std::uint8_t>>(wavImage(constant(kRate / 10, 4000))))};
    bool done = false;
    m_sound->playSequence(clip, [&] { done = true; });
    EXPECT_TRUE(m_sound->isPlaying());
    EXPECT_FALSE(m_sound->sndPlaySound(second, noStop)); // a sequence plays
    ASSERT_TRUE(runUntil([&] { return done; }));

    ASSERT_TRUE(m_sound->sndPlaySound(first, noStop)); // nothing plays: it starts
    EXPECT_FALSE(m_sound->sndPlaySound(second, noStop));
    ASSERT_TRUE(runUntil([&] { return !m_sound->isPlaying(); }));
    ASSERT_TRUE(m_sound->sndPlaySound(second, noStop));
    ASSERT_TRUE(runUntil([&] { return !m_sound->isPlaying(); }));

    const auto out = closeAndCapture();
    // The exact counts show that the refused calls left no trace and that nothing was cut short:
    // second was asked for three times, yet -8000 appears for one clip only, 4410 frames.
    EXPECT_EQ(std::count(out.begin(), out.end(), 4000), kRate / 10);
    EXPECT_EQ(std::count(out.begin(), out.end(), 8000), kRate / 4);
    EXPECT_EQ(std::count(out.begin(), out.end(), -8000), kRate / 10);
    EXPECT_LT(find(out, 8000), find(out, -8000));
}

TEST_F(SdlSoundTest, SoundThatCannotBePlayedGivesTheDefaultSoundUnlessNoDefault)
{
    const std::string garbage = path("garbage.wav");
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the sound is played.
    std::ofstream(garbage) << "not a sound";
    EXPECT_FALSE(m_sound->sndPlaySound(path("missing.wav"), Sound::SND_ASYNC | Sound::SND_NODEFAULT));
    EXPECT_FALSE(m_sound->isPlaying());
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(m_sound->sndPlaySound(path("missing.wav"), Sound::SND_SYNC));
    const auto &chime = BuiltInSounds::defaultSound();
    // The built-in sound is interleaved stereo, so its frames are half its samples.
    const auto chimeFrames = static_cast<int>(chime.size() / 2);
    // Synchronous: back only once it has been played out.
    EXPECT_GE(clock.elapsed(), (chimeFrames / 512) * kDiskBufferMs);
    EXPECT_FALSE(m_sound->isPlaying());
    ASSERT_TRUE(m_sound->sndPlaySound(garbage, Sound::SND_SYNC));

    const auto out = closeAndCapture();
    auto nonZero = [](std::int16_t s) { return s != 0; };
    // The chime may begin with zeros, which can't be told from the silence before it in the
    // capture. Both are therefore aligned on their first non-zero sample, and the leading zeros
    // are taken off again.
    const auto lead = std::find_if(chime.begin(), chime.end(), nonZero) - chime.begin();
    // An even index means that the first non-zero sample is on the left channel, the only one
    // captured; otherwise the alignment by lead / 2 frames would not hold.
    ASSERT_EQ(lead % 2, 0);
    const auto start = std::find_if(out.begin(), out.end(), nonZero) - out.begin() - lead / 2;
    ASSERT_LT(start + 2 * chimeFrames, static_cast<std::ptrdiff_t>(out.size()));
    for (int i = 0; i < chimeFrames; i += 97)
        ASSERT_EQ(out[start + i], chime[2 * i]) << i;
    // The second chime follows the first after the silence the device gave between the two calls.
    const auto second =
        std::find_if(out.begin() + start + chimeFrames, out.end(), nonZero) - out.begin() - lead / 2;
    // Frame 1000 of the capture is compared with sample 2000 of the chime, because the chime holds
    // two samples a frame.
    EXPECT_EQ(out[second + 1000], chime[2000]);
}

TEST_F(SdlSoundTest, SequenceIsGaplessAndDoneRunsFromTheLoopOncePlayedOut)
{
    auto clip = [](std::int16_t value) {
        return SoundItem::inMemory(
            std::make_shared<const std::vector<std::uint8_t>>(wavImage(constant(kRate / 5, value))));
    };
    // Ten zero bytes hold no RIFF header, so this item can't be decoded.
    SoundItem broken = SoundItem::inMemory(std::make_shared<const std::vector<std::uint8_t>>(10, 0));
    std::vector<SoundItem> items{clip(5000), broken, clip(-5000), SoundItem::file(path("missing.wav"))};
    // The two clips give 8820 frames each, 17640 together, and the default sound stands for the
    // missing file. The broken item adds nothing.
    const int frames = 2 * kRate / 5 + static_cast<int>(BuiltInSounds::defaultSound().size() / 2);

    QElapsedTimer clock;
    clock.start();
    qint64 doneAt = -1;
    m_sound->playSequence(items, [&] { doneAt = clock.elapsed(); });
    EXPECT_EQ(doneAt, -1); // never from inside the call
    EXPECT_FALSE(m_sound->devicePaused());
    ASSERT_TRUE(runUntil([&] { return doneAt >= 0; }));
    // Played out, not merely queued: every buffer holding it has been handed to the device.
    EXPECT_GE(doneAt, (frames / 512) * kDiskBufferMs);
    // The bound is the nominal playing time in milliseconds plus 1.5 seconds of slack.
    EXPECT_LT(doneAt, frames * 1000 / kRate + 1500); // reported, not left to the watchdog
    EXPECT_FALSE(m_sound->isPlaying());

    const auto out = closeAndCapture();
    const auto first = find(out, 5000);
    ASSERT_GE(first, 0);
    // The broken clip is skipped; the clips and the default sound for the missing file follow each
    // other with no sample between them.
    for (int i = 0; i < kRate / 5; ++i) {
        ASSERT_EQ(out[first + i], 5000) << i;
        ASSERT_EQ(out[first + kRate / 5 + i], -5000) << i;
    }
    // The default sound begins 17640 frames after the first clip's start. Its frame 3000 has its
    // left sample at index 6000.
    EXPECT_EQ(out[first + 2 * kRate / 5 + 3000], BuiltInSounds::defaultSound()[6000]);
}

TEST_F(SdlSoundTest, SequenceCutOffStillRunsDoneAndNothingToPlayRunsItLater)
{
    bool cutDone = false;
    m_sound->playSequence({SoundItem::file(wavFile("long.wav", constant(3 * kRate, 3000)))},
                          [&] { cutDone = true; });
    runFor(50);
    // The beep replaces the sequence about 50 ms into a clip of three seconds, so a done within
    // the next second can only come from the cut and not from the clip's end.
    m_sound->MessageBeep(0);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(runUntil([&] { return cutDone; }));
    EXPECT_LT(clock.elapsed(), 1000);

    bool emptyDone = false;
    // The missing file is given with true here, unlike in the gapless test, and leaves nothing to
    // play. Done must still wait for the event loop, so callers see one order of events in both
    // cases.
    m_sound->playSequence({SoundItem::file(path("missing.wav"), true)}, [&] { emptyDone = true; });
    EXPECT_FALSE(emptyDone);
    EXPECT_TRUE(runUntil([&] { return emptyDone; }));
}

TEST_F(SdlSoundTest, DeviceIsPausedAndWritesNothingWhileIdle)
{
    EXPECT_TRUE(m_sound->devicePaused());
    bool done = false;
    m_sound->playSequence({SoundItem::file(wavFile("short.wav", constant(kRate / 20, 1000)))},
                          [&] { done = true; });
    EXPECT_FALSE(m_sound->devicePaused());
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_TRUE(m_sound->devicePaused());
    // A paused SDL device would still write a buffer of silence every 11 ms.
    const auto before = std::filesystem::file_size(m_capture);
    // At one buffer every 11 ms, a device still running would add about 13 buffers of 2048 bytes
    // in this time, so a growing file would be noticed.
    runFor(150);
    EXPECT_EQ(std::filesystem::file_size(m_capture), before);
}

TEST_F(SdlSoundTest, StreamPlaysUnderOtherSoundsAndIsNoSoundForNoStop)
{
    const std::uint64_t stream = m_sound->streamStart();
    // Starting a stream wakes the device before any data is written, but isPlaying() reports
    // sounds only and stays false.
    EXPECT_FALSE(m_sound->devicePaused());
    EXPECT_FALSE(m_sound->isPlaying());
    const auto disc = constant(2 * kRate, 1000); // a second of stereo
    // The length is given in frames, not samples: 88200 samples are 44100 frames. The return value
    // is the number of frames taken.
    ASSERT_EQ(m_sound->streamWrite(stream, disc.data(), kRate), std::size_t(kRate));
    // The disc must already be heard when the chime starts, since the checks at the end look for a
    // disc sample right before it.
    runFor(200);
    const std::string chime = wavFile("chime.wav", constant(kRate / 10, 2000));
    ASSERT_TRUE(m_sound->sndPlaySound(chime, Sound::SND_ASYNC | Sound::SND_NOSTOP)); // the disc is no sound
    ASSERT_TRUE(runUntil([&] { return m_sound->streamPlayed(stream) == std::uint64_t(kRate); }));
    EXPECT_FALSE(m_sound->isPlaying());
    EXPECT_FALSE(m_sound->devicePaused()); // the stream is open, though it ran dry
    m_sound->streamStop(stream);
    EXPECT_TRUE(m_sound->devicePaused());

    const auto out = closeAndCapture();
    // The chime over the disc, the disc whole around it.
    EXPECT_EQ(std::count(out.begin(), out.end(), 3000), kRate / 10);
    // Where both play, the samples add up to 3000, so the disc's own value is missing for exactly
    // the chime's 4410 frames and 39690 remain.
    EXPECT_EQ(std::count(out.begin(), out.end(), 1000), kRate - kRate / 10);
    const auto over = find(out, 3000);
    ASSERT_GT(over, 0);
    EXPECT_EQ(out[over - 1], 1000);
    EXPECT_EQ(out[over + kRate / 10], 1000);
}

TEST_F(SdlSoundTest, StoppedOrReplacedStreamsTakeNothingAndKeepTheirCount)
{
    const auto first = m_sound->streamStart();
    const auto quiet = constant(2 * kRate / 2, 500);
    ASSERT_EQ(m_sound->streamWrite(first, quiet.data(), kRate / 2), std::size_t(kRate / 2));
    const auto second = m_sound->streamStart(); // replaces it: what it queued is dropped
    // A replaced stream's id stays valid to ask about but takes no more frames, so a late writer
    // can't mix its data into the new stream.
    EXPECT_EQ(m_sound->streamWrite(first, quiet.data(), kRate / 2), 0u);
    EXPECT_EQ(m_sound->streamPlayed(first), 0u);
    const auto disc = constant(2 * 3 * kRate, 700);
    // Three seconds are offered and only the queue's capacity is taken. A short count is the
    // normal answer to a full queue, and the caller has to offer the rest later.
    EXPECT_EQ(m_sound->streamWrite(second, disc.data(), 3 * kRate), SoundMixer::kStreamFrames);
    runFor(100);
    m_sound->streamStop(second);
    const auto played = m_sound->streamPlayed(second);
    EXPECT_GT(played, 0u);
    EXPECT_LT(played, std::uint64_t(kRate / 2));
    EXPECT_TRUE(m_sound->devicePaused());
    runFor(50);
    EXPECT_EQ(m_sound->streamPlayed(second), played);
    EXPECT_EQ(m_sound->streamWrite(second, disc.data(), 10), 0u);

    const auto out = closeAndCapture();
    // The played count agrees with the file frame for frame: what was still queued at the stop was
    // neither written nor counted.
    EXPECT_EQ(std::count(out.begin(), out.end(), 700), static_cast<std::ptrdiff_t>(played));
    EXPECT_LT(std::count(out.begin(), out.end(), 500), kRate / 2);
}

// Looks for SDL's name among the files mapped into this process, as Linux lists them in
// /proc/self/maps. If that list can't be opened, the answer is false.
bool soundLibraryMapped()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("libSDL2") != std::string::npos)
            return true;
    }
    return false;
}

TEST_F(SdlSoundTest, DiskDriverIsKeptOpenSoItsFileGoesOn)
{
    // Made again with a short release time: the disk driver's file would start afresh when opened again.
    m_sound = std::make_unique<SdlSound>(std::chrono::milliseconds(50));
    ASSERT_TRUE(m_sound->sndPlaySound(wavFile("a.wav", constant(kRate / 20, 1000)), Sound::SND_SYNC));
    // Six times the release time of 50 ms, long enough for a driver that may be released to have
    // been closed.
    runFor(300);
    EXPECT_TRUE(m_sound->deviceOpen());
    ASSERT_TRUE(m_sound->sndPlaySound(wavFile("b.wav", constant(kRate / 20, 2000)), Sound::SND_SYNC));
    const auto out = closeAndCapture();
    // The first clip is still in the file after the second was played, which would not be so if
    // the device had been closed and opened in between.
    EXPECT_EQ(std::count(out.begin(), out.end(), 1000), kRate / 20);
    EXPECT_EQ(std::count(out.begin(), out.end(), 2000), kRate / 20);
}

TEST(SdlSoundReleaseTest, DeviceAndLibrariesAreLetGoWhenSilentAndComeBackForTheNextSound)
{
    testCoreApplication();
    // SDL's dummy driver takes the sound and discards it, so this test watches only the state of
    // the device and the library.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    QTemporaryDir dir;
    const std::string clip = dir.filePath("clip.wav").toStdString();
    writeWav(clip, std::vector<std::int16_t>(kRate / 20, 1000));
    auto runUntil = [](const std::function<bool()> &pred) {
        QElapsedTimer clock;
        clock.start();
        while (!pred() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return pred();
    };
    SdlSound sound(std::chrono::milliseconds(100));
    // The second round shows that SDL can be loaded and the device opened again after both were
    // let go.
    for (int round = 0; round < 2; ++round) {
        bool done = false;
        sound.playSequence({SoundItem::file(clip)}, [&] { done = true; });
        EXPECT_TRUE(sound.deviceOpen()) << round;
        EXPECT_TRUE(soundLibraryMapped()) << round;
        EXPECT_FALSE(sound.devicePaused()) << round;
        ASSERT_TRUE(runUntil([&] { return done; })) << round;
        // Silent now: closed, and SDL and what only it needed unmapped.
        EXPECT_TRUE(runUntil([&] { return !sound.deviceOpen(); })) << round;
        EXPECT_FALSE(soundLibraryMapped()) << round;
    }

    // An open stream keeps the device, though nothing else plays and the stream runs dry.
    const auto stream = sound.streamStart();
    bool ended = false;
    sound.playSequence({SoundItem::file(clip)}, [&] { ended = true; });
    ASSERT_TRUE(runUntil([&] { return ended; }));
    QElapsedTimer clock;
    clock.start();
    // Four times the release time of 100 ms, so without the open stream the device would have been
    // closed by now.
    runUntil([&] { return clock.elapsed() >= 400; });
    EXPECT_TRUE(sound.deviceOpen());
    const std::vector<std::int16_t> disc(2 * kRate / 10, 100);
    EXPECT_EQ(sound.streamWrite(stream, disc.data(), kRate / 10), std::size_t(kRate / 10));
    EXPECT_TRUE(runUntil([&] { return sound.streamPlayed(stream) == std::uint64_t(kRate / 10); }));
    sound.streamStop(stream);
    EXPECT_TRUE(runUntil([&] { return !sound.deviceOpen(); }));
}

TEST(SdlSoundWithoutDeviceTest, RunsOnSilent)
{
    testCoreApplication();
    // SDL knows no driver of this name, so opening the audio fails.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlSound sound;
    EXPECT_FALSE(sound.hasDevice());
    // With a device, a missing file gives the default sound and true. Here the call returns false,
    // and SND_SYNC has nothing to wait for.
    EXPECT_FALSE(sound.sndPlaySound("/no/such.wav", Sound::SND_SYNC));
    sound.MessageBeep(0);
    EXPECT_FALSE(sound.isPlaying());
    bool done = false;
    sound.playSequence({SoundItem::file("/no/such.wav")}, [&] { done = true; });
    EXPECT_FALSE(done);
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(done);

    // A stream is taken at the pace a device would play it.
    const auto stream = sound.streamStart();
    const std::vector<std::int16_t> disc(2 * kRate / 4, 100);
    EXPECT_EQ(sound.streamWrite(stream, disc.data(), kRate / 4), std::size_t(kRate / 4));
    // A write only queues: right after it, less than half of the 11025 frames may count as played.
    EXPECT_LT(sound.streamPlayed(stream), std::uint64_t(kRate / 8));
    clock.restart();
    while (sound.streamPlayed(stream) < std::uint64_t(kRate / 4) && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The 11025 frames last 250 ms. The lower bound of 150 leaves room for the time that passed
    // between the write and the restart of the clock.
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_EQ(sound.streamPlayed(stream), std::uint64_t(kRate / 4));
    sound.streamStop(stream);
}

TEST(SdlSoundWithoutDeviceTest, ADeviceThatCannotBeOpenedIsSaidOnceAndTriedAgainBeforeEverySound)
{
    testCoreApplication();
    TempFolder folder;
    // The disk driver writes into a folder that is not there yet, as a sound server not yet started.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", folder.file("later/audio.raw").c_str(), 1);
    SdlSound sound;
    std::vector<std::string> told;
    sound.setProblemHandler([&](const std::string &text) { told.push_back(text); });
    EXPECT_TRUE(told.empty()); // nothing is opened before the first sound
    EXPECT_FALSE(sound.sndPlaySound("/no/such.wav", Sound::SND_ASYNC));
    ASSERT_EQ(told.size(), 1u); // the failure at the first sound
    EXPECT_NE(told[0].find("could not be opened"), std::string::npos);
    sound.MessageBeep(0);
    EXPECT_EQ(told.size(), 1u); // not again at every sound
    std::filesystem::create_directory(folder.file("later"));
    // The same SdlSound recovers by itself once the folder exists, because opening is tried again
    // at this sound.
    EXPECT_TRUE(sound.sndPlaySound("/no/such.wav", Sound::SND_ASYNC)); // the default sound, now heard
    EXPECT_TRUE(sound.hasDevice());
    EXPECT_EQ(told.size(), 1u);
}
