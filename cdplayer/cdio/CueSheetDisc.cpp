// Opening a rip's files, measuring them, and reading the disc's runs from them.
#include "cdplayer/cdio/CueSheetDisc.h"

#include "cdplayer/cue/CueLayout.h"
#include "cdplayer/cue/CueSheet.h"
#include "platform/sound/SoundFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

constexpr std::int64_t kSectorBytes = 2352;
constexpr int kSamplesPerSector = 2 * CdTime::kSamplesPerFrame;

std::string inQuotes(const std::string &s)
{
    return "\"" + s + "\"";
}

// Opens a regular file for reading: never a FIFO or a device, which would block or never end.
int openRegular(const std::string &path, std::string &why)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "it is not a file";
        return -1;
    }
    return fd;
}

bool readWhole(const std::string &path, std::string &text, std::string &why)
{
    const int fd = openRegular(path, why);
    if (fd < 0)
        return false;
    text.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > CueSheet::kMaxBytes)
            break;
    }
    ::close(fd);
    return true;
}

bool lowerEquals(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A FILE as the sheet names it, relative to the sheet's folder; a sheet written elsewhere may name it
// with a Windows path or in other letter case, so its last part is also looked for in the folder.
std::string resolve(const std::filesystem::path &folder, const std::string &name)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path named = folder / fs::path(name);
    if (fs::exists(named, error))
        return named.string();
    const std::size_t slash = name.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (base.empty())
        return named.string();
    if (fs::exists(folder / base, error))
        return (folder / base).string();
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (lowerEquals(it->path().filename().string(), base))
            return it->path().string();
    }
    return named.string();
}

} // namespace

struct CueSheetDisc::Impl
{
    struct Source
    {
        std::string path;
        CueSheet::FileType type = CueSheet::FileType::Decoded;
        int fd = -1; // raw samples
        std::int64_t bytes = 0;
    };

    CueLayout layout;
    std::vector<Source> sources;
    // The one sound file open for reading, and the sample it stands at.
    SoundFileReader reader;
    int readerFile = -1;
    std::int64_t readerAt = -1;
    std::vector<std::uint8_t> raw;
    std::string failedText, failedReason;

    void unload()
    {
        rest();
        for (Source &s : sources) {
            if (s.fd >= 0)
                ::close(s.fd);
        }
        sources.clear();
        layout = CueLayout{};
    }
    void rest()
    {
        reader.close();
        readerFile = -1;
        readerAt = -1;
    }
    bool readRaw(const Source &s, std::int64_t frame, int frames, std::int16_t *out);
    bool readDecoded(int file, std::int64_t frame, int frames, std::int16_t *out);
};

bool CueSheetDisc::Impl::readRaw(const Source &s, std::int64_t frame, int frames, std::int16_t *out)
{
    const auto want = static_cast<std::size_t>(frames) * kSectorBytes;
    raw.assign(want, 0);
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ::pread(s.fd, raw.data() + got, want - got,
                                  static_cast<off_t>(frame * kSectorBytes + static_cast<std::int64_t>(got)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    const bool bigEndian = s.type == CueSheet::FileType::Motorola;
    for (std::size_t i = 0; i < want / 2; ++i) {
        const unsigned lo = raw[2 * i + (bigEndian ? 1 : 0)], hi = raw[2 * i + (bigEndian ? 0 : 1)];
        out[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | hi << 8));
    }
    // A file's last part-sector is filled with silence; a file cut shorter since it was opened is not.
    return got == want || frame * kSectorBytes + static_cast<std::int64_t>(got) >= s.bytes;
}

bool CueSheetDisc::Impl::readDecoded(int file, std::int64_t frame, int frames, std::int16_t *out)
{
    const std::int64_t sample = frame * CdTime::kSamplesPerFrame;
    if (readerFile != file) {
        rest();
        if (!reader.open(sources[static_cast<std::size_t>(file)].path)) {
            std::fill_n(out, static_cast<std::size_t>(frames) * kSamplesPerSector, std::int16_t{0});
            return false;
        }
        readerFile = file;
    }
    if (readerAt != sample) {
        if (!reader.seek(sample)) {
            rest();
            std::fill_n(out, static_cast<std::size_t>(frames) * kSamplesPerSector, std::int16_t{0});
            return false;
        }
    }
    const auto want = static_cast<std::size_t>(frames) * CdTime::kSamplesPerFrame;
    const std::size_t got = reader.read(out, want);
    readerAt = sample + static_cast<std::int64_t>(want);
    return got == want || sample + static_cast<std::int64_t>(got) >= reader.frames();
}

CueSheetDisc::CueSheetDisc() : d(std::make_unique<Impl>()) {}

CueSheetDisc::~CueSheetDisc()
{
    d->unload();
}

bool CueSheetDisc::isCueSheet(const std::string &path)
{
    // By its lines, not by libcue, which would complain in the log about any other file at every try.
    std::string text, why;
    if (!readWhole(path, text, why) || text.size() > CueSheet::kMaxBytes)
        return false;
    bool file = false, track = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::size_t word = text.find_first_not_of(" \t\r", at);
        if (word < end) {
            file = file || text.compare(word, 5, "FILE ") == 0;
            track = track || text.compare(word, 6, "TRACK ") == 0;
        }
        at = end + 1;
    }
    return file && track;
}

CueSheetDisc::Loaded CueSheetDisc::load(const std::string &sheetPath)
{
    d->unload();
    Loaded result;
    auto fail = [&](std::string reason) {
        d->unload();
        result.reason = std::move(reason);
        return result;
    };
    std::string text, why;
    if (!readWhole(sheetPath, text, why))
        return fail("The cue sheet " + inQuotes(sheetPath) + " cannot be read: " + why + ".");
    CueSheet sheet;
    // A sheet that could not be read is not read again until it changes: libcue writes its complaints
    // to the log, and keeps some memory, at every try.
    if (text == d->failedText)
        return fail(d->failedReason);
    if (!CueSheet::parse(text, sheet, why)) {
        d->failedText = text;
        d->failedReason = "The disc image " + inQuotes(sheetPath) + " cannot be opened: " + why + ".";
        return fail(d->failedReason);
    }

    const std::filesystem::path folder = std::filesystem::absolute(sheetPath).parent_path();
    std::vector<std::int64_t> fileFrames;
    for (const CueSheet::File &file : sheet.files) {
        Impl::Source source;
        source.path = resolve(folder, file.name);
        source.type = file.type;
        auto cannot = [&](const char *what, const std::string &cause) {
            return fail("The file " + inQuotes(source.path) + " that the cue sheet " + inQuotes(sheetPath) +
                        " names cannot be " + what + ": " + cause + ".");
        };
        std::int64_t frames = 0;
        if (file.type == CueSheet::FileType::Decoded) {
            SoundFileReader probe;
            if (!probe.open(source.path, &why)) {
                struct stat st
                {
                };
                return ::stat(source.path.c_str(), &st) != 0 ? cannot("opened", std::strerror(errno))
                                                             : cannot("read", why);
            }
            frames = (probe.frames() + CdTime::kSamplesPerFrame - 1) / CdTime::kSamplesPerFrame;
        } else {
            source.fd = openRegular(source.path, why);
            if (source.fd < 0)
                return cannot("opened", why);
            struct stat st
            {
            };
            ::fstat(source.fd, &st);
            source.bytes = st.st_size;
            frames = (source.bytes + kSectorBytes - 1) / kSectorBytes;
        }
        d->sources.push_back(std::move(source));
        fileFrames.push_back(frames);
    }
    if (!CueLayout::build(sheet, fileFrames, d->layout, why))
        return fail("The disc image " + inQuotes(sheetPath) + " cannot be opened: " + why + ".");
    result.ready = true;
    result.toc = d->layout.toc;
    return result;
}

void CueSheetDisc::unload()
{
    d->unload();
}

void CueSheetDisc::rest()
{
    d->rest();
}

bool CueSheetDisc::read(std::int64_t sector, int count, std::int16_t *out)
{
    bool ok = true;
    const auto &runs = d->layout.runs;
    for (int done = 0; done < count;) {
        std::int16_t *to = out + static_cast<std::ptrdiff_t>(done) * kSamplesPerSector;
        const std::int64_t at = sector + done;
        const std::size_t r = d->layout.runAt(at);
        if (r == runs.size()) {
            std::fill_n(to, kSamplesPerSector, std::int16_t{0});
            ++done;
            continue;
        }
        const CueLayout::Run &run = runs[r];
        const int n = static_cast<int>(std::min<std::int64_t>(count - done, run.disc + run.frames - at));
        const std::int64_t frame = run.offset + (at - run.disc);
        if (run.file < 0)
            std::fill_n(to, static_cast<std::size_t>(n) * kSamplesPerSector, std::int16_t{0});
        else if (const Impl::Source &s = d->sources[static_cast<std::size_t>(run.file)];
                 s.type == CueSheet::FileType::Decoded)
            ok = d->readDecoded(run.file, frame, n, to) && ok;
        else
            ok = d->readRaw(s, frame, n, to) && ok;
        done += n;
    }
    return ok;
}
