// Fuzzes the custom colours file "CstmCol.Str" with any bytes: the slots it gives, a save that reads
// back the same slots and keeps every other line, and a second save that changes nothing.
#include "fuzz/FuzzFolder.h"
#include "options/CustomColors.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzFolder folder;
    const std::string path = folder.write(kCustomColorsFileName, data, size);
    const std::string_view text(reinterpret_cast<const char *>(data), size);

    const CustomColorsFile file(path);
    const CustomColorSlots slots = file.load();
    check(slots == ReadCustomColors(text));

    // The dialog changes every other slot; what is saved reads back as the merged slots.
    CustomColorSlots shown = slots;
    for (std::size_t i = 0; i < kCustomColorCount; i += 2)
        shown[i] = static_cast<TColor>((static_cast<std::uint32_t>(slots[i]) + 0x010203u) & 0xFFFFFF);
    const CustomColorSlots merged = MergeDialogColors(slots, shown);
    check(file.save(merged).empty());
    const std::string saved = folder.read(kCustomColorsFileName);
    check(ReadCustomColors(saved) == merged);
    check(file.load() == merged);

    // Lines that name no slot are kept, in their order (a last line without an end gets one).
    std::size_t at = 0;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        bool names = false;
        const std::size_t eq = line.find('=');
        for (std::size_t slot = 0; slot < kCustomColorCount && eq != std::string_view::npos; ++slot) {
            const std::string name = CustomColorName(slot);
            names = names || (eq == name.size() &&
                              std::equal(name.begin(), name.end(), line.begin(),
                                         [](char a, char b) { return (a | 0x20) == (b | 0x20); }));
        }
        if (names)
            continue;
        at = saved.find(line, at);
        check(at != std::string::npos);
        at += line.size();
    }

    check(file.save(merged).empty());
    check(folder.read(kCustomColorsFileName) == saved);
    return 0;
}
