// Decoding: channels folded to stereo, other rates resampled to 44100 Hz, bad input refused.
#include "platform/sound/SoundDecoder.h"
#include "platform/SoundFormats.h"
#include "tests/platform/sound/WavWriter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <sys/stat.h>

// Encodes sines, broken data and unreadable paths as WAV input and checks what SoundDecoder makes
// of them. Good input must come out as interleaved stereo at 44100 Hz, appended behind what the
// vector already holds. Bad input must return false and leave the vector as it was; from a file it
// must also give an error text.
TEST(SoundDecoderTest, MonoGoesToBothSidesAndOtherRatesAreResampled)
{
    struct Case
    {
        int rate;
        int channels;
    };
    for (const Case c : {Case{44100, 1}, Case{22050, 1}, Case{48000, 2}, Case{8000, 1}}) {
        // One second of a 441 Hz sine on the first channel, half as loud on the second.
        std::vector<std::int16_t> in;
        for (int i = 0; i < c.rate; ++i) {
            const double v = std::sin(2 * M_PI * 441.0 * i / c.rate);
            in.push_back(static_cast<std::int16_t>(16000 * v));
            if (c.channels == 2)
                in.push_back(static_cast<std::int16_t>(8000 * v));
        }
        std::vector<std::int16_t> out{1, 2}; // appended to, not replaced
        ASSERT_TRUE(SoundDecoder::appendMemory(wavImage(in, c.channels, c.rate), out)) << c.rate;
        EXPECT_EQ(out[0], 1);
        // The vector began with one frame, {1, 2}, which is taken off here and is why the samples
        // below are read from index 2 on.
        const auto frames = static_cast<int>(out.size() / 2) - 1;
        EXPECT_NEAR(frames, 44100, 4) << c.rate;
        // In the middle: the same sine at 44100 Hz (100 samples a period), sides as given.
        for (int i = 20000; i < 20100; ++i) {
            const double want = 16000 * std::sin(2 * M_PI * 441.0 * i / 44100);
            EXPECT_NEAR(out[2 + 2 * i], want, 200) << c.rate << " at " << i;
            EXPECT_NEAR(out[3 + 2 * i], c.channels == 2 ? want / 2 : want, 200) << c.rate;
        }
    }
}

TEST(SoundDecoderTest, BadInputIsRefusedWithoutTouchingTheOutput)
{
    QTemporaryDir dir;
    const std::string garbage = dir.filePath("garbage.wav").toStdString();
    std::ofstream(garbage) << "this is not a sound file at all, just some text";
    const std::string empty = dir.filePath("empty.wav").toStdString();
    writeWav(empty, {});
    const std::string fifo = dir.filePath("fifo.wav").toStdString();
    // Opening a FIFO for reading blocks until a writer comes, and none does here, so a decoder
    // that simply opened the path would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string &path : {std::string(), dir.filePath("missing.wav").toStdString(), garbage, empty,
                                    dir.path().toStdString(), fifo}) {
        std::vector<std::int16_t> out{5};
        std::string error;
        EXPECT_FALSE(SoundDecoder::appendFile(path, out, &error)) << path;
        EXPECT_FALSE(error.empty()) << path;
        EXPECT_EQ(out, std::vector<std::int16_t>{5}) << path;
    }
    std::vector<std::int16_t> out;
    std::vector<std::uint8_t> truncated = wavImage({1, 2, 3});
    // The WAV header alone is 44 bytes, so the cut falls inside it, before the rate and the
    // samples.
    truncated.resize(20);
    EXPECT_FALSE(SoundDecoder::appendMemory(truncated, out));
    EXPECT_FALSE(SoundDecoder::appendMemory({}, out));
    EXPECT_TRUE(out.empty());
}

TEST(SoundDecoderTest, NamesTheExtensionsOfTheFormatsItReads)
{
    const std::vector<std::string> ext = SoundDecoder::fileExtensions();
    // Extensions are expected in lower case and without a dot.
    for (const char *expected : {"wav", "aiff", "aif", "flac", "ogg"})
        EXPECT_NE(std::find(ext.begin(), ext.end(), expected), ext.end()) << expected;
    EXPECT_EQ(std::find(ext.begin(), ext.end(), "raw"), ext.end());
}

// The file dialogs offer the plain list beside the Sound interface: it must be what the decoder reads,
// no format it cannot open and none it can left out.
TEST(SoundDecoderTest, TheFileDialogsListIsWhatItReads)
{
    std::vector<std::string> decoded = SoundDecoder::fileExtensions();
    std::vector<std::string> listed = soundFileExtensions();
    std::sort(decoded.begin(), decoded.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, decoded);
}
