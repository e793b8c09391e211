// Fuzzes the rate file "Timeup.Rec" with any bytes: the rates it offers, a rate put in and saved, and
// the file read back as the list the window holds.
#include "fuzz/FuzzFolder.h"
#include "timers/RateList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzFolder folder;
    const std::string path = folder.write(std::string(RateList::kFileName), data, size);
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    const RateList::Read read = RateList::read(path);
    check(!read.error);
    check(read.rates == RateList::parse(bytes));
    check(read.rates.size() <= RateList::kMaxRates);
    for (const std::string &rate : read.rates)
        check(rate.find_first_of("\r\n") == std::string::npos);
    // The bytes a list is written as read back as that list.
    check(RateList::parse(RateList::format(read.rates)) == read.rates);

    // A rate taken from the input is used: it goes first, the list stays at ten, the file says the same.
    const std::string rate(bytes.substr(0, std::min<std::size_t>(bytes.find_first_of("\r\n"), 12)));
    if (rate.empty())
        return 0;
    const RateList::Added added = RateList::add(path, rate);
    check(added.errors.empty());
    check(added.rates.size() <= RateList::kMaxRates);
    check(std::any_of(added.rates.begin(), added.rates.end(),
                      [&](const std::string &r) { return r.size() == rate.size(); }));
    if (added.written)
        check(added.rates.front() == rate);
    const RateList::Read again = RateList::read(path);
    check(!again.error);
    if (added.written)
        check(again.rates == added.rates);
    return 0;
}
