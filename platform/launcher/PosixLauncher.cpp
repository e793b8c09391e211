// Starts alarm programs with posix_spawn and keeps the table of instance numbers of this run.
#include "platform/launcher/PosixLauncher.h"

#include "platform/CommandLine.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

std::uint16_t errorCode(int err)
{
    switch (err) {
    case ENOENT:
        return Launcher::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return Launcher::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
        return Launcher::AccessDenied;
    case ENOMEM:
    case EAGAIN:
        return Launcher::OutOfMemory;
    default:
        return Launcher::NotAProgram;
    }
}

std::string parentFolder(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace

PosixLauncher::PosixLauncher(std::string home, std::string opener)
    : m_home(std::move(home)), m_opener(std::move(opener)), m_environment(currentEnvironment())
{}

std::vector<std::string> PosixLauncher::currentEnvironment()
{
    std::vector<std::string> entries;
    for (char **e = environ; e && *e; ++e)
        entries.emplace_back(*e);
    return entries;
}

std::uint16_t PosixLauncher::WinExec(const std::string &commandLine, int showCmd)
{
    return start(CommandLine::split(commandLine), showCmd);
}

std::uint16_t PosixLauncher::start(const std::vector<std::string> &argv, int)
{
    // Showing minimized is the desktop's work (it watches for the new process's windows).
    reap();
    if (argv.empty() || argv.front().empty())
        return FileNotFound;
    const auto path = CommandLine::resolve(argv.front(), m_home);
    if (!path)
        return FileNotFound;

    struct stat st = {};
    if (::stat(path->c_str(), &st) != 0) {
        const int err = errno;
        if (err == ENOENT) {
            struct stat parent = {};
            if (::stat(parentFolder(*path).c_str(), &parent) != 0 || !S_ISDIR(parent.st_mode))
                return PathNotFound;
        }
        return errorCode(err);
    }
    if (S_ISDIR(st.st_mode))
        return AccessDenied;
    if (!S_ISREG(st.st_mode))
        return NotAProgram;

    std::vector<std::string> words;
    words.reserve(argv.size());
    words.push_back(*path);
    for (std::size_t i = 1; i < argv.size(); ++i)
        words.push_back(CommandLine::expandHome(argv[i], m_home));
    return startFile(*path, words);
}

std::uint16_t PosixLauncher::startFile(const std::string &path, const std::vector<std::string> &argv)
{
    const auto instance = nextInstance();
    if (!instance)
        return OutOfMemory;

    Spawned spawned;
    if (::access(path.c_str(), X_OK) == 0) {
        spawned = spawn(path, argv, false, m_home, false, m_environment);
    } else {
        // A document or a picture: the desktop's default application opens it, as a file manager would.
        spawned = spawn(m_opener, {m_opener, path}, true, m_home, false, m_environment);
        if (spawned.pid < 0)
            return NotAProgram;
    }
    if (spawned.pid < 0)
        return spawned.error;
    m_instances.emplace(*instance, spawned.pid);
    return *instance;
}

PosixLauncher::Spawned PosixLauncher::spawn(const std::string &path, const std::vector<std::string> &argv,
                                            bool searchPath, const std::string &workingFolder,
                                            bool newSession, const std::vector<std::string> &environment)
{
    std::vector<char *> envp;
    envp.reserve(environment.size() + 1);
    for (const auto &e : environment)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);

    std::vector<char *> args;
    args.reserve(argv.size() + 1);
    for (const auto &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts clean: no signal blocked, every signal at its default, in a group of its own
    // (a Ctrl+C meant for the clock's terminal does not reach it).
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attr, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (newSession) {
        flags |= POSIX_SPAWN_SETSID;
    } else {
        flags |= POSIX_SPAWN_SETPGROUP;
        posix_spawnattr_setpgroup(&attr, 0);
    }
    posix_spawnattr_setflags(&attr, flags);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());

    pid_t pid = -1;
    // posix_spawnp looks up the bare name on PATH as the environment given has it.
    const int rc = searchPath ? posix_spawnp(&pid, path.c_str(), &actions, &attr, args.data(), envp.data())
                              : posix_spawn(&pid, path.c_str(), &actions, &attr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return {-1, errorCode(rc)};
    return {pid, 0};
}

std::optional<std::uint16_t> PosixLauncher::nextInstance()
{
    // Numbers go up and wrap only after 65,504 starts, so an alarm that still holds the number of an
    // ended program does not meet it again on another program.
    for (int tries = 0; tries < 65536 - 32; ++tries) {
        const std::uint16_t candidate = m_next;
        m_next = m_next == 65535 ? 32 : static_cast<std::uint16_t>(m_next + 1);
        if (!m_instances.contains(candidate) && !m_reserved.contains(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> PosixLauncher::findFile(std::string_view name) const
{
    const auto path = CommandLine::resolve(name, m_home);
    if (!path)
        return std::nullopt;
    struct stat st = {};
    if (::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return path;
}

std::optional<int> PosixLauncher::pidOf(std::uint16_t instance)
{
    reap();
    const auto it = m_instances.find(instance);
    if (it == m_instances.end())
        return std::nullopt;
    return it->second;
}

void PosixLauncher::reserve(std::uint16_t instance)
{
    if (instance >= 32 && !m_instances.contains(instance))
        m_reserved.insert(instance);
}

void PosixLauncher::reap()
{
    // Only our own children, one by one: a zombie keeps its pid until it is collected here, so a pid in
    // the table is never a stranger's.
    for (auto it = m_instances.begin(); it != m_instances.end();) {
        int status = 0;
        const pid_t rc = ::waitpid(it->second, &status, WNOHANG);
        if (rc == it->second || (rc < 0 && errno == ECHILD))
            it = m_instances.erase(it);
        else
            ++it;
    }
}
