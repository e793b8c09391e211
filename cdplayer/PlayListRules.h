// The play list editor's rules: the lines it shows, the entries it stores, and what a drop does.
#pragma once

#include "cdplayer/TDiscRecord.h"

#include <string>
#include <vector>

namespace PlayListRules {

using Lines = std::vector<std::string>;

// The track list's lines: the names of tracks 1 to the disc's track count.
Lines trackLines(const TDiscRecord &disc);

// The play list's lines: for each entry that is not empty, the track line it names. An entry naming a
// track the list does not have is left out.
Lines linesOf(const TDiscRecord &disc, const Lines &trackLines);

// Stores the play list from its lines: entry k is the index of the first track line with the same text
// as line k (-1 when none has it); lines after the 40th are dropped, and the entries after the last
// line are empty.
void store(TDiscRecord &disc, const Lines &playLines, const Lines &trackLines);

// Removes the selected lines (indexes in any order; those outside the list are ignored).
void removeLines(Lines &lines, std::vector<int> selected);

// Where a drag may be dropped on the play list: a track from the track list anywhere, a play-list line
// only over another line than its own (over: the line under the pointer, -1 below the last one).
enum class Source { Tracks, PlayList };
bool acceptsDrop(Source source, int over, int dragged);

// A track line dropped on the play list: inserted before the line under the pointer, or appended.
void dropTrack(Lines &playLines, const std::string &track, int over);
// The dragged play-list line moved to the place of the line under the pointer (taken out, then
// inserted at that index); nothing happens below the last line or over the line itself. Returns
// whether it moved.
bool moveLine(Lines &playLines, int dragged, int over);

} // namespace PlayListRules
