// The play list editor's rules on plain lists of lines.
#include "cdplayer/PlayListRules.h"

#include "cdplayer/DiscCatalogue.h"

#include <algorithm>

namespace PlayListRules {

Lines trackLines(const TDiscRecord &disc)
{
    Lines lines;
    // Track n lands at index n - 1, the zero-based numbering that PlayListEntries uses.
    for (int n = 1; n <= disc.Tracks; ++n)
        lines.push_back(discTrackName(disc, n));
    return lines;
}

Lines linesOf(const TDiscRecord &disc, const Lines &trackLines)
{
    Lines lines;
    // Empty entries are skipped, not taken for the end.
    for (int k = 0; k < TDiscRecord::kPlayListSize; ++k)
        if (const std::int16_t entry = disc.PlayListEntries[k];
            entry >= 0 && static_cast<std::size_t>(entry) < trackLines.size())
            lines.push_back(trackLines[static_cast<std::size_t>(entry)]);
    return lines;
}

void store(TDiscRecord &disc, const Lines &playLines, const Lines &trackLines)
{
    // All 40 entries are written every time, so nothing of an earlier, longer play list stays
    // behind.
    for (std::size_t k = 0; k < TDiscRecord::kPlayListSize; ++k) {
        std::int16_t entry = -1;
        if (k < playLines.size()) {
            const auto found = std::find(trackLines.begin(), trackLines.end(), playLines[k]);
            if (found != trackLines.end())
                entry = static_cast<std::int16_t>(found - trackLines.begin());
        }
        disc.PlayListEntries[k] = entry;
    }
}

// Works on its own copy of the selection, so the caller's rows stay usable afterwards.
void removeLines(Lines &lines, std::vector<int> selected)
{
    std::sort(selected.begin(), selected.end());
    // A row given twice would otherwise erase a second line, the one that moved up into its place.
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    // Goes from the highest row down, so an erase never shifts a row still to come: with 1 and 3
    // selected, 3 goes first and 1 still means the same line.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        if (*it >= 0 && static_cast<std::size_t>(*it) < lines.size())
            lines.erase(lines.begin() + *it);
}

bool acceptsDrop(Source source, int over, int dragged)
{
    if (source == Source::Tracks)
        return true;
    return over >= 0 && over != dragged;
}

void dropTrack(Lines &playLines, const std::string &track, int over)
{
    if (over >= 0 && static_cast<std::size_t>(over) < playLines.size())
        playLines.insert(playLines.begin() + over, track);
    else
        playLines.push_back(track);
}

// The index over counts in the list after the line is taken out. From A B C D, moving 0 to 2 gives
// B C A D, and moving 3 to 1 gives A D B C.
bool moveLine(Lines &playLines, int dragged, int over)
{
    const int size = static_cast<int>(playLines.size());
    if (dragged < 0 || dragged >= size || over < 0 || over >= size || over == dragged)
        return false;
    std::string line = playLines[static_cast<std::size_t>(dragged)];
    playLines.erase(playLines.begin() + dragged);
    playLines.insert(playLines.begin() + over, std::move(line));
    return true;
}

} // namespace PlayListRules
