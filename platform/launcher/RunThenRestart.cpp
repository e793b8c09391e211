// Running a program while the clock is closed, and the clock started again afterwards.
#include "platform/launcher/RunThenRestart.h"

#include "platform/CommandLine.h"
#include "platform/launcher/PosixLauncher.h"
#include "platform/launcher/WaiterJob.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// stat() follows symbolic links, so a link to a regular file counts, while a folder or a device
// does not.
bool isProgramFile(const std::string &path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

// With home "/home/u", program "~/bin/x" and parameters -f "a b" ~/c, the words are
// "/home/u/bin/x", "-f", "a b" and "/home/u/c". Quotes are gone before "~/" is expanded, so a
// quoted "~/c" is expanded as well.
std::vector<std::string> RunThenRestart::programWords() const
{
    const auto path = CommandLine::resolve(program, home);
    if (!path || !isProgramFile(*path))
        return {};
    std::vector<std::string> words{*path};
    for (const auto &word : CommandLine::split(parameters))
        words.push_back(CommandLine::expandHome(word, home));
    return words;
}

std::vector<std::string> RunThenRestart::arguments(const std::string &jobFile) const
{
    return {waiter, std::to_string(clockPid), jobFile};
}

bool RunThenRestart::start() const
{
    WaiterJob job;
    job.clock = clock;
    // The words are checked before anything is written, so a refused program leaves no job file
    // behind.
    job.program = programWords();
    if (job.program.empty() || clock.empty())
        return false;
    // The file has to be complete before the spawn, because its path is one of the waiter's
    // arguments.
    const std::string jobFile = job.writeTo(jobFolder);
    if (jobFile.empty())
        return false;
    // Its own session: the waiter outlives the clock and whatever ends the clock's session.
    const auto spawned =
        PosixLauncher::spawn(waiter, arguments(jobFile), false, home, true,
                             environment.empty() ? PosixLauncher::currentEnvironment() : environment);
    // No waiter will read the file now, so it is removed here; after a successful start it stays
    // for the waiter.
    if (spawned.pid <= 0) {
        ::unlink(jobFile.c_str());
        return false;
    }
    return true;
}

std::string RunThenRestart::currentExecutable()
{
    char buf[PATH_MAX];
    // readlink() adds no closing NUL, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return std::string(buf, static_cast<std::size_t>(n));
}

// For "/opt/h/bin/horavox" it tries "/opt/h/bin/horavox-run-then-restart" first, then answers
// "/opt/h/libexec/horavox/horavox-run-then-restart". That second path is returned unchecked, so a
// missing waiter shows only when start() spawns it.
std::string RunThenRestart::waiterFor(const std::string &executable)
{
    const auto slash = executable.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : executable.substr(0, slash);
    const std::string beside = folder + "/horavox-run-then-restart";
    if (::access(beside.c_str(), X_OK) == 0)
        return beside;
    // Installed: <prefix>/bin/horavox and <prefix>/libexec/horavox/horavox-run-then-restart.
    const auto up = folder.find_last_of('/');
    const std::string prefix = up == std::string::npos ? "." : folder.substr(0, up);
    return prefix + "/libexec/horavox/horavox-run-then-restart";
}
