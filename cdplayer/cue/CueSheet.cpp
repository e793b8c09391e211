// Reading a sheet with libcue, and the FILE types, which libcue reads but does not give out.
#include "cdplayer/cue/CueSheet.h"

#include "common/Utf8.h"

#include <libcue/libcue.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <sstream>

namespace {

// libcue's parser keeps its state in globals.
std::mutex parserMutex;

// Titles come in UTF-8, or in a Western code page from older rippers, read as Latin-1.
std::string asUtf8(const char *text)
{
    if (!text)
        return {};
    return utf8Valid(text) ? std::string(text) : latin1ToUtf8(text);
}

struct FileLine
{
    std::string name, type;
};

// The FILE lines' names and type words, in order.
std::vector<FileLine> fileLines(const std::string &text)
{
    std::vector<FileLine> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos)
            continue;
        const std::string word = asciiUpper(line.substr(at, 5));
        if (word != "FILE " && word != "FILE\t")
            continue;
        at = line.find_first_not_of(" \t", at + 4);
        if (at == std::string::npos)
            continue;
        FileLine file;
        std::size_t end = 0;
        if (line[at] == '"') {
            end = line.find('"', at + 1);
            if (end == std::string::npos)
                continue;
            file.name = line.substr(at + 1, end - at - 1);
            ++end;
        } else {
            end = line.find_first_of(" \t", at);
            file.name = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
        }
        std::istringstream rest(end < line.size() ? line.substr(end) : std::string());
        rest >> file.type;
        file.type = asciiUpper(file.type);
        lines.push_back(file);
    }
    return lines;
}

CueSheet::FileType typeOf(const std::string &name, const std::vector<FileLine> &lines)
{
    for (const FileLine &line : lines) {
        if (line.name != name)
            continue;
        if (line.type == "BINARY")
            return CueSheet::FileType::Binary;
        if (line.type == "MOTOROLA")
            return CueSheet::FileType::Motorola;
        return CueSheet::FileType::Decoded;
    }
    return CueSheet::FileType::Decoded;
}

std::int64_t atLeastZero(long frames)
{
    return frames > 0 ? frames : 0;
}

} // namespace

bool CueSheet::parse(const std::string &input, CueSheet &sheet, std::string &error)
{
    sheet = CueSheet{};
    if (input.size() > kMaxBytes) {
        error = "it is too large to be a cue sheet";
        return false;
    }
    std::string text = input;
    // A byte-order mark, as some editors write, and the NUL bytes libcue would stop at.
    if (text.rfind("\xef\xbb\xbf", 0) == 0)
        text.erase(0, 3);
    std::replace(text.begin(), text.end(), '\0', ' ');
    // libcue wants the last line ended.
    if (text.empty() || text.back() != '\n')
        text += '\n';

    const std::vector<FileLine> lines = fileLines(text);
    std::lock_guard lock(parserMutex);
    Cd *cd = cue_parse_string(text.c_str());
    if (!cd) {
        error = "it is not a cue sheet that can be read";
        return false;
    }
    const int count = cd_get_ntrack(cd);
    if (const Cdtext *cdtext = cd_get_cdtext(cd)) {
        sheet.title = asUtf8(cdtext_get(PTI_TITLE, cdtext));
        sheet.performer = asUtf8(cdtext_get(PTI_PERFORMER, cdtext));
    }
    for (int i = 1; i <= count; ++i) {
        const ::Track *t = cd_get_track(cd, i);
        const char *name = t ? track_get_filename(t) : nullptr;
        if (!name) {
            cd_delete(cd);
            error = "track " + std::to_string(i) + " has no file";
            return false;
        }
        Track track;
        auto file = std::find_if(sheet.files.begin(), sheet.files.end(),
                                 [&](const File &f) { return f.name == name; });
        if (file == sheet.files.end())
            file = sheet.files.insert(sheet.files.end(), File{name, typeOf(name, lines)});
        track.file = static_cast<int>(file - sheet.files.begin());
        track.audio = track_get_mode(t) == MODE_AUDIO;
        const long start = track_get_start(t);
        if (start < 0) {
            cd_delete(cd);
            error = "track " + std::to_string(i) + " has no INDEX 01";
            return false;
        }
        track.index1 = start;
        const long index0 = track_get_index(t, 0);
        // An INDEX 00 after INDEX 01 lies in the file before (the pregap ripped onto the end of the
        // track before): that file's end is where it begins.
        if (index0 >= 0 && index0 <= track.index1)
            track.index0 = index0;
        // libcue gives PREGAP silence and an INDEX 00 pregap in the file as one length: silence only
        // where the track has no INDEX 00.
        if (index0 < 0)
            track.pregap = atLeastZero(track_get_zero_pre(t));
        track.postgap = atLeastZero(track_get_zero_post(t));
        if (const Cdtext *cdtext = track_get_cdtext(t)) {
            track.title = asUtf8(cdtext_get(PTI_TITLE, cdtext));
            track.performer = asUtf8(cdtext_get(PTI_PERFORMER, cdtext));
        }
        sheet.tracks.push_back(std::move(track));
    }
    cd_delete(cd);
    if (sheet.tracks.empty()) {
        error = "it names no track";
        return false;
    }
    return true;
}
