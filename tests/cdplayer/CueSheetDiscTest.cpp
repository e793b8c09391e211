// The real device on rips of one generated disc: a FLAC file for the disc, a WAV file per track, raw
// big-endian samples, its .toc through libcdio, and a FLAC at 48 kHz; each has the image's tracks and,
// but the resampled one, plays the image's very samples from wherever it is sent.
#include "cdplayer/cdio/CdioDevice.h"
#include "tests/cdplayer/DiscImage.h"
#include "tests/support/FakeSound.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace CdTime;
using Mode = CdAudioDevice::Mode;

namespace {

constexpr int kSamplesPerSector = 2 * kSamplesPerFrame;

bool run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void writeWav(const std::string &path, const std::vector<std::int16_t> &samples)
{
    auto u32 = [](std::uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    out << "RIFF" << u32(36 + bytes) << "WAVEfmt " << u32(16) << std::string("\x01\x00\x02\x00", 4)
        << u32(44100) << u32(44100 * 4) << std::string("\x04\x00\x10\x00", 4) << "data" << u32(bytes);
    out.write(reinterpret_cast<const char *>(samples.data()), bytes);
}

class CueSheetDiscTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensureApplication(); }

    bool waitForMode(CdioDevice &cd, Mode m)
    {
        return runUntil([&] { return cd.mode() == m; });
    }

    TempFolder m_dir;
    FakeSound m_sound;
};

} // namespace

TEST_F(CueSheetDiscTest, EveryRipOfADiscHasItsTracksAndPlaysItsSamples)
{
    // Tracks of 2, 3 and 2 s; track 3 has a 1 s pregap (INDEX 00) in the rips that keep one.
    const std::string cue = m_dir.file("disc.cue"), bin = m_dir.file("disc.bin");
    ASSERT_TRUE(makeDiscImage(cue, {"2", "3", "2", "--toc"}));
    const auto all = binSamples(bin, 0, 525);
    auto slice = [&](std::int64_t from, std::int64_t to) {
        return std::vector<std::int16_t>(all.begin() + from * kSamplesPerSector,
                                         all.begin() + to * kSamplesPerSector);
    };
    const std::string tracks =
        "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 00:02:00\n"
        "  TRACK 03 AUDIO\n    INDEX 00 00:04:00\n    INDEX 01 00:05:00\n";

    ASSERT_TRUE(run("flac", {"--silent", "--force-raw-format", "--endian=little", "--sign=signed",
                             "--channels=2", "--bps=16", "--sample-rate=44100", "-o",
                             QString::fromStdString(m_dir.file("disc.flac")), QString::fromStdString(bin)}));
    m_dir.write("flac.cue", "TITLE \"Tones\"\nFILE \"disc.flac\" WAVE\n" + tracks);

    writeWav(m_dir.file("01.wav"), slice(0, 150));
    writeWav(m_dir.file("02 two.wav"), slice(150, 300 + 75)); // track 3's pregap at its end
    writeWav(m_dir.file("03.wav"), slice(375, 525));
    m_dir.write("wavs.cue",
                "FILE \"01.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                "FILE \"02 two.wav\" WAVE\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n"
                "  TRACK 03 AUDIO\n    INDEX 00 00:03:00\nFILE \"03.wav\" WAVE\n    INDEX 01 00:00:00\n");

    std::string swapped(reinterpret_cast<const char *>(all.data()), all.size() * 2);
    for (std::size_t i = 0; i + 1 < swapped.size(); i += 2)
        std::swap(swapped[i], swapped[i + 1]);
    m_dir.write("disc.raw", swapped);
    m_dir.write("motorola.cue", "FILE \"disc.raw\" MOTOROLA\n" + tracks);

    for (const char *rip : {"flac.cue", "wavs.cue", "motorola.cue", "disc.toc"}) {
        SCOPED_TRACE(rip);
        CdioDevice cd(m_sound);
        cd.open(m_dir.file(rip));
        ASSERT_TRUE(waitForMode(cd, Mode::Stopped)) << cd.takeError().value_or("");
        ASSERT_EQ(cd.tracks(), 3);
        EXPECT_EQ(cd.trackLength(1), msf(150));
        EXPECT_EQ(cd.trackLength(2), msf(225));
        EXPECT_EQ(cd.length(), msf(525));
        // Into track 2 and on across track 3's start: the sample the image has there, exactly.
        ASSERT_TRUE(cd.seek(tmsf(2, 0, 2, 61)));
        ASSERT_TRUE(cd.play());
        ASSERT_TRUE(runUntil([&] { return m_sound.streamed().size() >= 40u * kSamplesPerSector; }));
        const auto expected = slice(150 + 150 + 61, 150 + 150 + 61 + 40);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), m_sound.streamed().begin()));
        cd.close();
    }
}

TEST_F(CueSheetDiscTest, AFileAtAnotherRateIsResampledToTheDiscsLength)
{
    const std::string cue = m_dir.file("disc.cue"), bin = m_dir.file("disc.bin");
    ASSERT_TRUE(makeDiscImage(cue, {"2", "1"}));
    // The same tones written at 48 kHz: 2 s and 1 s at that rate.
    std::vector<std::int16_t> pcm;
    for (int t = 0; t < 2; ++t) {
        for (int i = 0; i < 48000 * (2 - t); ++i) {
            const auto v = static_cast<std::int16_t>(8192 * std::sin(2 * M_PI * 220 * (t + 2) * i / 48000.0));
            pcm.push_back(v);
            pcm.push_back(v);
        }
    }
    const std::string raw =
        m_dir.write("48k.raw", std::string(reinterpret_cast<const char *>(pcm.data()), pcm.size() * 2));
    ASSERT_TRUE(run("flac", {"--silent", "--force-raw-format", "--endian=little", "--sign=signed",
                             "--channels=2", "--bps=16", "--sample-rate=48000", "-o",
                             QString::fromStdString(m_dir.file("48k.flac")), QString::fromStdString(raw)}));
    m_dir.write("48k.cue", "FILE \"48k.flac\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                           "  TRACK 02 AUDIO\n    INDEX 01 00:02:00\n");
    CdioDevice cd(m_sound);
    cd.open(m_dir.file("48k.cue"));
    ASSERT_TRUE(waitForMode(cd, Mode::Stopped)) << cd.takeError().value_or("");
    EXPECT_EQ(cd.trackLength(1), msf(150));
    EXPECT_EQ(cd.trackLength(2), msf(75));
    ASSERT_TRUE(cd.seek(tmsf(2, 0, 0, 30)));
    ASSERT_TRUE(cd.play());
    ASSERT_TRUE(runUntil([&] { return m_sound.streamed().size() >= 20u * kSamplesPerSector; }));
    // Track 2's tone, 660 Hz, at the device's rate: the image's samples within the converter's error.
    const auto expected = binSamples(bin, 150 + 30, 20);
    int worst = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        worst = std::max(worst, std::abs(expected[i] - m_sound.streamed()[i]));
    EXPECT_LT(worst, 400);
}
