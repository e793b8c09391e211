// libcue, opened at the first cue sheet read: loading it with the program would cost the clock its
// memory from the start. A library that cannot be opened reads no sheet (cue_parse_string fails).
#include "platform/LateLibrary.h"

#include <libcue/libcue.h>

namespace {
LateLibrary cueLibrary(HORAVOX_CUE_SONAME);
} // namespace

HORAVOX_LATE_FUNCTION(cueLibrary, Cd *, cue_parse_string, (const char *string), (string), nullptr)
HORAVOX_LATE_FUNCTION(cueLibrary, void, cd_delete, (Cd * cd), (cd), )
HORAVOX_LATE_FUNCTION(cueLibrary, int, cd_get_ntrack, (const Cd *cd), (cd), 0)
HORAVOX_LATE_FUNCTION(cueLibrary, Cdtext *, cd_get_cdtext, (const Cd *cd), (cd), nullptr)
HORAVOX_LATE_FUNCTION(cueLibrary, Cdtext *, track_get_cdtext, (const Track *track), (track), nullptr)
HORAVOX_LATE_FUNCTION(cueLibrary, const char *, cdtext_get, (enum Pti pti, const Cdtext *cdtext),
                      (pti, cdtext), nullptr)
HORAVOX_LATE_FUNCTION(cueLibrary, Track *, cd_get_track, (const Cd *cd, int i), (cd, i), nullptr)
HORAVOX_LATE_FUNCTION(cueLibrary, const char *, track_get_filename, (const Track *track), (track), nullptr)
HORAVOX_LATE_FUNCTION(cueLibrary, long, track_get_start, (const Track *track), (track), 0)
HORAVOX_LATE_FUNCTION(cueLibrary, enum TrackMode, track_get_mode, (const Track *track), (track), MODE_AUDIO)
HORAVOX_LATE_FUNCTION(cueLibrary, long, track_get_zero_pre, (const Track *track), (track), 0)
HORAVOX_LATE_FUNCTION(cueLibrary, long, track_get_zero_post, (const Track *track), (track), 0)
HORAVOX_LATE_FUNCTION(cueLibrary, long, track_get_index, (const Track *track, int i), (track, i), -1)
