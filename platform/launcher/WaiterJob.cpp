// The waiter's job file: NUL-separated words behind a format mark, private to the user.
#include "platform/launcher/WaiterJob.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// decode() compares this with the whole first word, so changing the layout calls for a new mark.
constexpr char kMark[] = "horavox-waiter-job-1";
// A job is a handful of words; anything larger is not one of ours.
constexpr std::size_t kMaxJobBytes = 64 * 1024;

} // namespace

// Clock "/a" and program "/b", "x y" become the mark, "/a", "/b" and "x y", each followed by a
// NUL. Blanks and quotes need no escaping, since a program argument cannot contain a NUL.
std::string WaiterJob::encode() const
{
    std::string out(kMark);
    out.push_back('\0');
    out += clock;
    out.push_back('\0');
    for (const std::string &word : program) {
        out += word;
        out.push_back('\0');
    }
    return out;
}

std::optional<WaiterJob> WaiterJob::decode(const std::string &bytes)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    // Two NULs in a row give an empty word, so an empty parameter keeps its place.
    while (start < bytes.size()) {
        const auto end = bytes.find('\0', start);
        if (end == std::string::npos)
            return std::nullopt; // a word without its end: cut short
        words.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    // The least valid job is mark, clock and program. The program must be an absolute path, as
    // programWords() makes it when home is absolute; later parameters may be empty.
    if (words.size() < 3 || words[0] != kMark || words[1].empty() || words[2].empty() || words[2][0] != '/')
        return std::nullopt;
    WaiterJob job;
    job.clock = words[1];
    job.program.assign(words.begin() + 2, words.end());
    return job;
}

std::string WaiterJob::writeTo(const std::string &folder) const
{
    std::string path = folder + "/horavox-dos-XXXXXX";
    // mkostemp() replaces the six X's in place, so afterwards path holds the real name.
    const int fd = ::mkostemp(path.data(), O_CLOEXEC); // made 0600
    if (fd < 0)
        return {};
    const std::string bytes = encode();
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write() may take only part of the bytes, so each round goes on from what is already
        // written; an interrupted call is simply repeated.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    // The job counts only when every byte is written and flushed; otherwise the partial file is
    // removed.
    const bool ok = written == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        ::unlink(path.c_str());
        return {};
    }
    return path;
}

std::optional<WaiterJob> WaiterJob::readFrom(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    struct stat st
    {
    };
    std::string bytes;
    // The checks use the open descriptor, not the path, so they apply to the very file that is
    // read. Mode 0600 passes; 0640 fails because 077 covers all group and other bits.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0 &&
        static_cast<std::size_t>(st.st_size) <= kMaxJobBytes) {
        char buf[4096];
        ssize_t n;
        // The size is watched here too, as the file could grow after fstat().
        while ((n = ::read(fd, buf, sizeof buf)) > 0 && bytes.size() <= kMaxJobBytes)
            bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // A file that failed the checks leaves bytes empty, which decode() turns into nothing for want
    // of words.
    return decode(bytes);
}
