// Decoding with libsndfile (every format it reads), resampling with libsamplerate.
#include "platform/sound/SoundDecoder.h"

#include <samplerate.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace {

// Turns a sound, from a file or from bytes in memory, into interleaved stereo 16-bit samples at
// the device rate. Both append functions open a libsndfile handle and pass it to decode, which
// reads it as floats, folds it to two channels, resamples if the rate differs, and closes the
// handle on every path. For a sound in memory, libsndfile reads through the mem callbacks, which
// share one MemoryImage: a borrowed byte vector and a read position. The extension list comes from
// libsndfile itself, with a few aliases added.
struct MemoryImage
{
    const std::vector<std::uint8_t> *bytes;
    sf_count_t pos = 0;
};

sf_count_t memLength(void *user)
{
    return static_cast<sf_count_t>(static_cast<MemoryImage *>(user)->bytes->size());
}

sf_count_t memSeek(sf_count_t offset, int whence, void *user)
{
    auto *m = static_cast<MemoryImage *>(user);
    const auto size = static_cast<sf_count_t>(m->bytes->size());
    // Any whence but SEEK_CUR and SEEK_END counts from the start. The result is clamped to the
    // image, so pos stays within 0 to size, which memRead relies on for its subtraction and copy.
    sf_count_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? size : 0;
    m->pos = std::clamp<sf_count_t>(base + offset, 0, size);
    return m->pos;
}

// Gives fewer bytes than asked near the end, and 0 at the end, which libsndfile takes as the end
// of the data. With 100 bytes and pos at 90, a read of 64 gives 10.
sf_count_t memRead(void *ptr, sf_count_t count, void *user)
{
    auto *m = static_cast<MemoryImage *>(user);
    const auto size = static_cast<sf_count_t>(m->bytes->size());
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, size - m->pos);
    std::copy_n(m->bytes->data() + m->pos, n, static_cast<std::uint8_t *>(ptr));
    m->pos += n;
    return n;
}

// Takes nothing: the image is const and is opened with SFM_READ only. The callback just fills its
// place in the table.
sf_count_t memWrite(const void *, sf_count_t, void *)
{
    return 0;
}

sf_count_t memTell(void *user)
{
    return static_cast<MemoryImage *>(user)->pos;
}

// Reads an opened sound, folds it to stereo, resamples it and appends it as 16-bit samples.
bool decode(SNDFILE *file, const SF_INFO &info, std::vector<std::int16_t> &out, std::string *error)
{
    // Only for use while the file is still open, since it closes it. The failures after the
    // sf_close below set the error by hand instead.
    auto fail = [&](const char *why) {
        if (error)
            *error = why;
        sf_close(file);
        return false;
    };
    // These limits also keep the ratio to 44100 Hz between about 0.057 and 44.1, within the 1/256
    // to 256 that libsamplerate accepts.
    if (info.channels < 1 || info.samplerate < 1000 || info.samplerate > 768000)
        return fail("unsupported channel count or sample rate");

    const auto maxFrames = static_cast<sf_count_t>(SoundDecoder::kMaxSeconds * info.samplerate);
    const int channels = info.channels;
    std::vector<float> stereo;
    // The header's frame count is only a hint for the reservation, capped by maxFrames; the loop
    // goes by what is really read.
    if (info.frames > 0)
        stereo.reserve(static_cast<std::size_t>(std::min(info.frames, maxFrames)) * 2);
    // One float per channel in each frame, so with six channels frame 2 starts at index 12.
    std::vector<float> block(4096 * static_cast<std::size_t>(channels));
    sf_count_t total = 0;
    while (total < maxFrames) {
        const sf_count_t got =
            sf_readf_float(file, block.data(), std::min<sf_count_t>(4096, maxFrames - total));
        if (got <= 0)
            break;
        for (sf_count_t f = 0; f < got; ++f) {
            const float *frame = block.data() + f * channels;
            // Mono goes to both sides; more than two channels keep the front pair.
            stereo.push_back(frame[0]);
            stereo.push_back(channels > 1 ? frame[1] : frame[0]);
        }
        total += got;
    }
    // Asked before the close, which frees the handle. It only chooses the message when nothing was
    // read: frames decoded before an error are kept.
    const bool readError = sf_error(file) != SF_ERR_NO_ERROR;
    sf_close(file);
    if (total == 0) {
        if (error)
            *error = readError ? "cannot decode the sound" : "the sound is empty";
        return false;
    }

    std::vector<float> resampled;
    const std::vector<float> *pcm = &stereo;
    if (info.samplerate != SoundDecoder::kRate) {
        const double ratio = double(SoundDecoder::kRate) / info.samplerate;
        // Room for the rounded-up length plus 32 spare frames. 1000 frames at 22050 Hz have ratio
        // 2, giving 4064 samples, or 2032 output frames; output_frames_gen then trims it to what
        // was made.
        resampled.resize(static_cast<std::size_t>(std::ceil(total * ratio)) * 2 + 64);
        SRC_DATA data{};
        data.data_in = stereo.data();
        data.input_frames = static_cast<long>(total);
        data.data_out = resampled.data();
        data.output_frames = static_cast<long>(resampled.size() / 2);
        data.src_ratio = ratio;
        if (const int rc = src_simple(&data, SRC_SINC_MEDIUM_QUALITY, 2); rc != 0) {
            if (error)
                *error = src_strerror(rc);
            return false;
        }
        resampled.resize(static_cast<std::size_t>(data.output_frames_gen) * 2);
        pcm = &resampled;
    }

    // The first touch of out, so each failure above leaves it unchanged.
    out.reserve(out.size() + pcm->size());
    for (float s : *pcm) {
        // 0.5 becomes 16384, while 1.0 becomes 32768 and is clamped to 32767. Resampling can also
        // overshoot full scale, and without the clamp such peaks would not fit 16 bits.
        const float scaled = std::nearbyint(s * 32768.0f);
        out.push_back(static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f)));
    }
    return true;
}

} // namespace

bool SoundDecoder::appendFile(const std::string &path, std::vector<std::int16_t> &out, std::string *error)
{
    // Only regular files: a FIFO or a device would block the open or never end.
    struct stat st
    {
    };
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error)
            *error = "no such sound file";
        return false;
    }
    SF_INFO info{};
    SNDFILE *file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // With no handle to ask, a null one fetches the error of the failed open.
        if (error)
            *error = sf_strerror(nullptr);
        return false;
    }
    return decode(file, info, out, error);
}

bool SoundDecoder::appendMemory(const std::vector<std::uint8_t> &wav, std::vector<std::int16_t> &out,
                                std::string *error)
{
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    // libsndfile keeps a pointer to this local and to io's callbacks' data, so both image and wav
    // must live until decode has closed the file.
    MemoryImage image{&wav};
    SF_INFO info{};
    SNDFILE *file = sf_open_virtual(&io, SFM_READ, &info, &image);
    if (!file) {
        if (error)
            *error = sf_strerror(nullptr);
        return false;
    }
    return decode(file, info, out, error);
}

std::vector<std::string> SoundDecoder::fileExtensions()
{
    // Raw samples need their format given, so a file of them does not open by its name alone.
    const std::vector<std::string> skipped = {"raw"};
    // Other names the same containers go by.
    const std::vector<std::pair<std::string, std::vector<std::string>>> aliases = {
        {"oga", {"ogg", "opus"}}, {"aiff", {"aif", "aifc"}}, {"au", {"snd"}}};
    std::vector<std::string> extensions;
    auto add = [&](const std::string &ext) {
        if (!ext.empty() && std::find(extensions.begin(), extensions.end(), ext) == extensions.end() &&
            std::find(skipped.begin(), skipped.end(), ext) == skipped.end())
            extensions.push_back(ext);
    };
    // Stays 0 when the library cannot be opened, so the list is then empty.
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO format{};
        // The index goes in through this field, and the call replaces it with the format found
        // there.
        format.format = i;
        if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &format, sizeof format) != 0 || !format.extension)
            continue;
        std::string ext = format.extension;
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        add(ext);
        for (const auto &[name, others] : aliases) {
            if (name == ext) {
                for (const std::string &other : others)
                    add(other);
            }
        }
    }
    return extensions;
}
