// Fuzzes the disc catalogue reader with any bytes, then runs the player's and the editors' rules on
// every record it read.
#include "cdplayer/DiscCatalogue.h"
#include "cdplayer/NameEditState.h"
#include "cdplayer/PlayListRules.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::vector<TDiscRecord> records = readDiscRecords(bytes);
    check(records.size() == size / sizeof(TDiscRecord));
    for (TDiscRecord r : records) {
        check(r.DiscName.length <= TDiscRecord::kNameBytes);
        for (int k = 0; k < TDiscRecord::kPlayListSize; ++k)
            check(r.PlayListEntries[k] >= -1 && r.PlayListEntries[k] <= 98);
        // A track count of any value: the names and the lists stay within the record.
        const PlayListRules::Lines tracks = PlayListRules::trackLines(r);
        check(tracks.size() == static_cast<std::size_t>(r.Tracks < 0 ? 0 : r.Tracks));
        const PlayListRules::Lines lines = PlayListRules::linesOf(r, tracks);
        PlayListRules::store(r, lines, tracks);
        check(PlayListRules::linesOf(r, tracks) == lines);
        NameEditState names;
        names.startDiscName(r);
        names.store(names.current());
        for (int i = -1; i <= 21; ++i) {
            if (names.startTrackNames(r, i)) {
                names.next();
                names.store(bytes.substr(0, 60));
                check(names.current().size() <= TDiscRecord::kNameBytes);
                names.takeTrackNames(r);
            }
        }
        for (int n = -1; n <= 100; ++n)
            check(discTrackName(r, n).size() <= 60);
    }
    return 0;
}
