// horavox-run-then-restart: runs a DOS line's program while the clock is closed, then starts the clock
// again. The clock starts it as "horavox-run-then-restart CLOCK-PID JOB-FILE": it waits for the clock
// to end, runs the job in a terminal window when there is one ("TERMINAL -e horavox-run-then-restart
// JOB-FILE", which runs the program itself), waits for it, and starts the clock. No word of the job is
// ever given to the terminal or to a shell; the program is run by its full path, never looked up.
#include "platform/launcher/WaiterJob.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

bool alive(pid_t pid)
{
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// The clock closes after it has started us; give it time to save and go.
void waitForExit(pid_t pid)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(30);
    while (alive(pid) && steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(100));
}

// The terminal emulator on PATH, found as execvp would find it; empty when there is none.
std::string terminalOnPath()
{
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const auto end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty()) {
            const std::string candidate = dir + "/x-terminal-emulator";
            struct stat st = {};
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

std::string ownExecutable()
{
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

std::vector<char *> argvOf(const std::vector<std::string> &words)
{
    std::vector<char *> argv;
    for (const auto &w : words)
        argv.push_back(const_cast<char *>(w.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Runs words[0] by its full path and waits for it; -1 when it could not be started.
int run(const std::vector<std::string> &words)
{
    std::vector<char *> argv = argvOf(words);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Inside the terminal: the job's program in place of this process.
int runJob(const char *jobFile)
{
    const auto job = WaiterJob::readFrom(jobFile);
    if (!job) {
        std::fprintf(stderr, "horavox: the program to run could not be read from %s\n", jobFile);
        return 1;
    }
    // Taken: the waiter outside sees the file gone.
    ::unlink(jobFile);
    std::vector<char *> argv = argvOf(job->program);
    ::execv(argv[0], argv.data());
    std::perror(job->program.front().c_str());
    // Keep the message on the screen for a moment before the terminal closes.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    return 127;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2)
        return runJob(argv[1]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CLOCK-PID JOB-FILE\n", argv[0]);
        return 2;
    }
    const pid_t clockPid = static_cast<pid_t>(std::atol(argv[1]));
    const std::string jobFile = argv[2];
    const auto job = WaiterJob::readFrom(jobFile);
    if (!job) {
        std::fprintf(stderr, "%s: the job file %s cannot be read\n", argv[0], jobFile.c_str());
        return 1;
    }

    waitForExit(clockPid);

    // In a terminal window when there is one, so the program can be seen and answered; else directly.
    // The program inside the terminal takes the job file away when it starts: a terminal that could
    // not open its window (no display, a broken emulator) leaves it, and the program runs directly.
    bool taken = false;
    const std::string self = ownExecutable();
    if (const std::string terminal = terminalOnPath(); !terminal.empty() && !self.empty()) {
        const int code = run({terminal, "-e", self, jobFile});
        // Some terminals hand the window to a server and return at once: give the program inside a
        // moment to take its job.
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + seconds(code == 0 ? 10 : 0);
        while (::access(jobFile.c_str(), F_OK) == 0 && steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(100));
        taken = ::access(jobFile.c_str(), F_OK) != 0;
    }
    if (!taken && run(job->program) < 0)
        std::fprintf(stderr, "%s: cannot start %s\n", argv[0], job->program.front().c_str());
    ::unlink(jobFile.c_str());

    // Started again only when the first clock has really gone (else the new copy would just wake it).
    if (alive(clockPid))
        return 0;
    char *clockArgv[] = {const_cast<char *>(job->clock.c_str()), nullptr};
    ::execv(job->clock.c_str(), clockArgv);
    std::fprintf(stderr, "%s: cannot start %s again\n", argv[0], job->clock.c_str());
    return 1;
}
