// Laying a sheet's files and silences end to end, and cutting the audio tracks out of them.
#include "cdplayer/cue/CueLayout.h"

#include <algorithm>
#include <utility>

namespace {

std::string inQuotes(const std::string &s)
{
    return "\"" + s + "\"";
}

} // namespace

bool CueLayout::build(const CueSheet &sheet, const std::vector<std::int64_t> &fileFrames, CueLayout &layout,
                      std::string &error)
{
    layout = CueLayout{};
    std::int64_t disc = 0;
    auto emit = [&](int file, std::int64_t from, std::int64_t to) {
        if (to <= from)
            return;
        layout.runs.push_back({disc, to - from, file, from});
        disc += to - from;
    };
    auto silence = [&](std::int64_t frames) {
        if (frames <= 0)
            return;
        layout.runs.push_back({disc, frames, -1, 0});
        disc += frames;
    };

    const std::size_t count = sheet.tracks.size();
    std::vector<std::int64_t> starts(count), regions(count);
    int file = -1;
    std::int64_t consumed = 0, postgap = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const CueSheet::Track &t = sheet.tracks[i];
        const std::string number = std::to_string(i + 1);
        if (t.file < 0 || static_cast<std::size_t>(t.file) >= fileFrames.size() ||
            static_cast<std::size_t>(t.file) >= sheet.files.size()) {
            error = "track " + number + " has no file";
            return false;
        }
        if (t.file != file) {
            if (file >= 0)
                emit(file, consumed, fileFrames[static_cast<std::size_t>(file)]);
            silence(std::exchange(postgap, 0));
            file = t.file;
            consumed = 0;
        }
        const std::int64_t length = fileFrames[static_cast<std::size_t>(file)];
        const std::string &name = sheet.files[static_cast<std::size_t>(file)].name;
        if (t.index1 < consumed || (t.index0 >= 0 && t.index0 < consumed)) {
            error = "the times of track " + number + " go back";
            return false;
        }
        if (t.index1 > length) {
            error = "track " + number + " starts after the end of " + inQuotes(name);
            return false;
        }
        // The track before ends here, with the silence after it.
        emit(file, consumed, t.index0 >= 0 ? t.index0 : t.index1);
        consumed = t.index0 >= 0 ? t.index0 : t.index1;
        silence(std::exchange(postgap, 0));
        regions[i] = disc;
        silence(t.pregap);
        emit(file, consumed, t.index1);
        consumed = t.index1;
        starts[i] = disc;
        postgap = t.postgap;
    }
    if (file >= 0)
        emit(file, consumed, fileFrames[static_cast<std::size_t>(file)]);
    silence(postgap);

    for (std::size_t i = 0; i < count; ++i) {
        const CueSheet::Track &t = sheet.tracks[i];
        if (!t.audio)
            continue;
        const std::int64_t end = i + 1 == count              ? disc
                                 : sheet.tracks[i + 1].audio ? starts[i + 1]
                                                             : regions[i + 1];
        if (end <= starts[i])
            continue;
        layout.toc.tracks.push_back({static_cast<std::int32_t>(starts[i]), end - starts[i]});
        layout.toc.text.trackTitles.push_back(t.title);
        layout.toc.text.trackPerformers.push_back(t.performer);
    }
    if (layout.toc.tracks.empty()) {
        error = "it has no audio track";
        return false;
    }
    layout.toc.text.title = sheet.title;
    layout.toc.text.performer = sheet.performer;
    return true;
}

std::size_t CueLayout::runAt(std::int64_t p) const
{
    const auto after = std::upper_bound(runs.begin(), runs.end(), p,
                                        [](std::int64_t at, const Run &run) { return at < run.disc; });
    if (after == runs.begin())
        return runs.size();
    const std::size_t i = static_cast<std::size_t>(after - runs.begin()) - 1;
    return p < runs[i].disc + runs[i].frames ? i : runs.size();
}
