// Reading with libsndfile a block at a time, folding to stereo, and resampling with libsamplerate's
// streaming converter.
#include "platform/sound/SoundFileReader.h"

#include <samplerate.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr std::size_t kBlockFrames = 4096;

std::int16_t toSample(float s)
{
    return static_cast<std::int16_t>(std::clamp(std::nearbyint(s * 32768.0f), -32768.0f, 32767.0f));
}

} // namespace

struct SoundFileReader::Impl
{
    // Taken first, let go last: libsndfile and libsamplerate stay open while the file is.
    std::unique_ptr<SoundLibraryHold> hold;
    SNDFILE *file = nullptr;
    SF_INFO info{};
    SRC_STATE *converter = nullptr;
    double ratio = 1.0; // device frames per file frame
    std::int64_t frames = 0;
    bool inputEnded = false;
    std::vector<short> shorts;
    std::vector<float> input;     // file frames folded to stereo, not yet converted
    std::size_t inputAt = 0;      // frames of input already converted
    std::vector<float> scratch;   // the file's own frames, before folding
    std::vector<float> converted; // stereo at the device's rate

    void close()
    {
        if (converter)
            src_delete(converter);
        if (file)
            sf_close(file);
        converter = nullptr;
        file = nullptr;
        hold.reset();
        input.clear();
        inputAt = 0;
    }

    // Reads up to n file frames, folded to stereo, into to; returns how many.
    std::size_t readFolded(float *to, std::size_t n)
    {
        const auto channels = static_cast<std::size_t>(info.channels);
        std::vector<float> &block = scratch;
        block.resize(n * channels);
        const sf_count_t got = sf_readf_float(file, block.data(), static_cast<sf_count_t>(n));
        for (sf_count_t f = 0; f < got; ++f) {
            const float *frame = block.data() + static_cast<std::size_t>(f) * channels;
            to[2 * f] = frame[0];
            to[2 * f + 1] = channels > 1 ? frame[1] : frame[0];
        }
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }

    // A file at the device's rate: straight through as 16-bit samples.
    std::size_t readDirect(std::int16_t *out, std::size_t n)
    {
        const auto channels = static_cast<std::size_t>(info.channels);
        if (channels == 2) {
            const sf_count_t got = sf_readf_short(file, out, static_cast<sf_count_t>(n));
            return got > 0 ? static_cast<std::size_t>(got) : 0;
        }
        std::size_t done = 0;
        while (done < n) {
            const std::size_t want = std::min(kBlockFrames, n - done);
            shorts.resize(want * channels);
            const sf_count_t got = sf_readf_short(file, shorts.data(), static_cast<sf_count_t>(want));
            if (got <= 0)
                break;
            for (sf_count_t f = 0; f < got; ++f) {
                const short *frame = shorts.data() + static_cast<std::size_t>(f) * channels;
                out[2 * (done + f)] = frame[0];
                out[2 * (done + f) + 1] = channels > 1 ? frame[1] : frame[0];
            }
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    std::size_t readConverted(std::int16_t *out, std::size_t n)
    {
        converted.resize(2 * n);
        std::size_t done = 0;
        while (done < n) {
            if (inputAt == input.size() / 2 && !inputEnded) {
                input.resize(2 * kBlockFrames);
                const std::size_t got = readFolded(input.data(), kBlockFrames);
                input.resize(2 * got);
                inputAt = 0;
                inputEnded = got == 0;
            }
            SRC_DATA data{};
            data.data_in = input.data() + 2 * inputAt;
            data.input_frames = static_cast<long>(input.size() / 2 - inputAt);
            data.data_out = converted.data() + 2 * done;
            data.output_frames = static_cast<long>(n - done);
            data.src_ratio = ratio;
            data.end_of_input = inputEnded ? 1 : 0;
            if (src_process(converter, &data) != 0)
                break;
            inputAt += static_cast<std::size_t>(data.input_frames_used);
            done += static_cast<std::size_t>(data.output_frames_gen);
            if (inputEnded && data.output_frames_gen == 0)
                break;
        }
        for (std::size_t i = 0; i < 2 * done; ++i)
            out[i] = toSample(converted[i]);
        return done;
    }
};

SoundFileReader::SoundFileReader() : d(std::make_unique<Impl>()) {}

SoundFileReader::~SoundFileReader()
{
    d->close();
}

bool SoundFileReader::open(const std::string &path, std::string *error)
{
    d->close();
    auto fail = [&](const std::string &why) {
        if (error)
            *error = why;
        d->close();
        return false;
    };
    // Only regular files: a FIFO or a device would block the open or never end.
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail("no such file");
    d->hold = std::make_unique<SoundLibraryHold>();
    d->info = SF_INFO{};
    d->file = sf_open(path.c_str(), SFM_READ, &d->info);
    if (!d->file)
        return fail(sf_strerror(nullptr));
    if (d->info.channels < 1 || d->info.samplerate < 1000 || d->info.samplerate > 768000)
        return fail("unsupported channel count or sample rate");
    if (d->info.frames <= 0)
        return fail("the sound is empty");
    d->ratio = double(kRate) / d->info.samplerate;
    d->frames = static_cast<std::int64_t>(std::llround(double(d->info.frames) * d->ratio));
    if (d->info.samplerate != kRate) {
        int rc = 0;
        // The fastest of the good converters: a whole disc plays through it.
        d->converter = src_new(SRC_SINC_FASTEST, 2, &rc);
        if (!d->converter)
            return fail(src_strerror(rc));
    }
    d->inputEnded = false;
    return true;
}

void SoundFileReader::close()
{
    d->close();
}

bool SoundFileReader::isOpen() const
{
    return d->file != nullptr;
}

std::int64_t SoundFileReader::frames() const
{
    return d->file ? d->frames : 0;
}

bool SoundFileReader::seek(std::int64_t frame)
{
    if (!d->file)
        return false;
    const auto at = std::clamp<sf_count_t>(static_cast<sf_count_t>(std::llround(double(frame) / d->ratio)), 0,
                                           d->info.frames);
    if (sf_seek(d->file, at, SEEK_SET) < 0)
        return false;
    if (d->converter)
        src_reset(d->converter);
    d->input.clear();
    d->inputAt = 0;
    d->inputEnded = false;
    return true;
}

std::size_t SoundFileReader::read(std::int16_t *out, std::size_t frames)
{
    std::size_t got = 0;
    if (d->file)
        got = d->converter ? d->readConverted(out, frames) : d->readDirect(out, frames);
    std::fill(out + 2 * got, out + 2 * frames, std::int16_t{0});
    return got;
}
