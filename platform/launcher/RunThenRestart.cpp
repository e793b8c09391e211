// Running a program while the clock is closed, and the clock started again afterwards.
#include "platform/launcher/RunThenRestart.h"

#include "platform/launcher/CommandLine.h"
#include "platform/launcher/PosixLauncher.h"

#include <climits>
#include <unistd.h>

std::vector<std::string> RunThenRestart::arguments() const
{
    std::vector<std::string> argv{waiter, std::to_string(clockPid), clock,
                                  CommandLine::expandHome(program, home)};
    for (const auto &word : CommandLine::split(parameters))
        argv.push_back(CommandLine::expandHome(word, home));
    return argv;
}

bool RunThenRestart::start() const
{
    if (program.empty())
        return false;
    // Its own session: the waiter outlives the clock and whatever ends the clock's session.
    const auto spawned = PosixLauncher::spawn(waiter, arguments(), false, home, true);
    return spawned.pid > 0;
}

std::string RunThenRestart::currentExecutable()
{
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return std::string(buf, static_cast<std::size_t>(n));
}

std::string RunThenRestart::waiterBeside(const std::string &executable)
{
    const auto slash = executable.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : executable.substr(0, slash);
    return folder + "/horavox-run-then-restart";
}
