// The rate file is shared by every count-up window: it is read again right before it is replaced.
#include "timers/RateList.h"

#include "platform/AtomicFile.h"
#include "platform/ReadableFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

bool equalNoCase(std::string_view a, std::string_view b)
{
    // Folds only A to Z, whatever the locale, so "1E3" and "1e3" count as the same rate.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

std::vector<std::string> RateList::parse(std::string_view bytes)
{
    std::vector<std::string> rates;
    std::size_t i = 0;
    while (i < bytes.size() && rates.size() < kMaxRates) {
        // For "12", CR LF, CR LF, "8" this gives "12", an empty line and "8": a CR LF pair is
        // stepped over as one end, and a last line without an end is still taken.
        const std::size_t end = bytes.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            rates.emplace_back(bytes.substr(i));
            break;
        }
        rates.emplace_back(bytes.substr(i, end - i));
        i = end + 1;
        if (bytes[end] == '\r' && i < bytes.size() && bytes[i] == '\n')
            ++i;
    }
    return rates;
}

std::string RateList::format(const std::vector<std::string> &rates)
{
    std::string bytes;
    for (const std::string &rate : rates)
        bytes += rate + "\r\n";
    return bytes;
}

RateList::Read RateList::read(const std::string &path)
{
    Read result;
    // Only a regular file is read: a FIFO in its place would hold the clock for ever.
    const int fd = openReadableFile(path);
    // Once fdopen succeeds the stream owns the descriptor and fclose closes both.
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(fd < 0 ? nullptr : ::fdopen(fd, "rb"),
                                                          &std::fclose);
    if (!file) {
        if (errno == ENOENT)
            result.rates.emplace_back(kNoFile);
        else
            result.error = "The rate file " + path + " could not be read: " + readErrorText(path, errno);
        // fdopen failed, so the descriptor is still ours to close.
        if (fd >= 0)
            ::close(fd);
        return result;
    }
    std::string bytes;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, file.get())) > 0) {
        bytes.append(buf, n);
        // Ten rates never need more; a huge file is not read whole.
        if (bytes.size() > 64 * 1024)
            break;
    }
    // fread returns 0 at the end and on an error alike. Returning here drops the partial bytes, so
    // add() cannot replace the file with a shortened list.
    if (std::ferror(file.get())) {
        result.error = "The rate file " + path + " could not be read: " + std::strerror(errno);
        return result;
    }
    result.rates = parse(bytes);
    return result;
}

bool RateList::insert(std::vector<std::string> &rates, const std::string &rate)
{
    // A rate already in the list keeps its place and is not moved to the front. Texts are
    // compared, not values, so "12" and "12.0" are two rates.
    if (std::any_of(rates.begin(), rates.end(), [&](const std::string &r) { return equalNoCase(r, rate); }))
        return false;
    // Cut to nine before the insert, so the list never ends up longer than ten.
    if (rates.size() > kMaxRates - 1)
        rates.resize(kMaxRates - 1);
    rates.insert(rates.begin(), rate);
    return true;
}

RateList::Added RateList::add(const std::string &path, const std::string &rate)
{
    Added result;
    Read current = read(path);
    if (current.error) {
        result.errors.push_back(*current.error);
        return result;
    }
    result.rates = std::move(current.rates);
    // Nothing to save: the list goes back as read, with written false and no error. When there was
    // no file, "00.00" is in the list, so adding "12.50" saves "12.50" and then "00.00".
    if (!insert(result.rates, rate))
        return result;
    // Zero means the file was replaced; any other value is an error number for strerror.
    if (const int error = replaceFileAtomically(path, format(result.rates)))
        result.errors.push_back("The rates could not be saved to " + path + ": " + std::strerror(error));
    else
        result.written = true;
    return result;
}
