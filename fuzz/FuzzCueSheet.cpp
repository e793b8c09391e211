// Fuzzes the cue-sheet path with any text: libcue's reading of it, the FILE types, and the disc's
// layout over files whose lengths the last bytes choose; then plays the time line's arithmetic.
#include "cdplayer/cue/CueLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

// libcue keeps what it had read of a sheet it could not parse; the device reads such a sheet once.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libcue";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    CueSheet sheet;
    std::string error;
    if (!CueSheet::parse(text, sheet, error)) {
        check(!error.empty());
        return 0;
    }
    check(!sheet.tracks.empty());
    // Each file as long as a byte of the input says, in seconds (0 to 255), or an hour.
    std::vector<std::int64_t> frames;
    for (std::size_t k = 0; k < sheet.files.size(); ++k)
        frames.push_back(k < size ? std::int64_t(data[size - 1 - k]) * 75 : 270000);
    CueLayout layout;
    if (!CueLayout::build(sheet, frames, layout, error)) {
        check(!error.empty());
        return 0;
    }
    std::int64_t at = 0;
    for (const CueLayout::Run &run : layout.runs) {
        check(run.disc == at && run.frames > 0);
        check(run.file == -1 || (run.file >= 0 && static_cast<std::size_t>(run.file) < sheet.files.size() &&
                                 run.offset + run.frames <= frames[static_cast<std::size_t>(run.file)]));
        check(layout.runAt(run.disc) == static_cast<std::size_t>(&run - layout.runs.data()));
        at += run.frames;
    }
    const CdToc &toc = layout.toc;
    check(toc.count() >= 1 && toc.text.trackTitles.size() == static_cast<std::size_t>(toc.count()));
    for (int n = 1; n <= toc.count(); ++n) {
        const CdToc::Track &t = toc.tracks[static_cast<std::size_t>(n - 1)];
        check(t.frames > 0 && t.sector >= 0 && t.sector + t.frames <= at);
        check(toc.frameOf(toc.tmsfAt(toc.trackStart(n))) == toc.trackStart(n));
    }
    return 0;
}
