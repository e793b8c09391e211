// horavox-run-then-restart: waits for the clock to close, runs a program in a terminal window, waits for
// it, then starts the clock again. Usage: horavox-run-then-restart CLOCK-PID CLOCK PROGRAM [ARGUMENT...]
#include <cerrno>
#include <chrono>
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

// A program on PATH, found as execvp would find it; empty when there is none.
std::string onPath(const std::string &name)
{
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const auto end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (dir.empty())
            dir = ".";
        const std::string candidate = dir + "/" + name;
        struct stat st = {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

int run(const std::vector<std::string> &words)
{
    std::vector<char *> argv;
    for (const auto &w : words)
        argv.push_back(const_cast<char *>(w.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s CLOCK-PID CLOCK PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const pid_t clockPid = static_cast<pid_t>(std::atol(argv[1]));
    const std::string clock = argv[2];
    std::vector<std::string> program(argv + 3, argv + argc);

    waitForExit(clockPid);

    // In a terminal window when there is one, so the program can be seen and answered; else directly.
    bool ran = false;
    if (const std::string terminal = onPath("x-terminal-emulator"); !terminal.empty()) {
        std::vector<std::string> words{terminal, "-e"};
        words.insert(words.end(), program.begin(), program.end());
        ran = run(words) >= 0;
    }
    if (!ran && run(program) < 0)
        std::fprintf(stderr, "%s: cannot start %s\n", argv[0], program.front().c_str());

    // Started again only when the first clock has really gone (else the new copy would just wake it).
    if (alive(clockPid))
        return 0;
    char *clockArgv[] = {const_cast<char *>(clock.c_str()), nullptr};
    ::execv(clock.c_str(), clockArgv);
    std::fprintf(stderr, "%s: cannot start %s again\n", argv[0], clock.c_str());
    return 1;
}
