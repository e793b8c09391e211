// Starts alarm programs with posix_spawn and keeps the table of instance numbers of this run.
#pragma once

#include "platform/Launcher.h"

#include <map>
#include <set>
#include <string>
#include <sys/types.h>

class PosixLauncher : public Launcher
{
public:
    // home: where "~/" and relative names point, and the started programs' working folder; empty when
    // the user has none (then only absolute names are files).
    // opener: the program that opens a file which is not a program (a document, a picture), looked up
    // on PATH; it gets the file as its one argument.
    explicit PosixLauncher(std::string home, std::string opener = "xdg-open");

    std::uint16_t WinExec(const std::string &commandLine, int showCmd) override;
    std::uint16_t start(const std::vector<std::string> &argv, int showCmd) override;
    std::optional<std::string> findFile(std::string_view name) const override;
    std::optional<int> pidOf(std::uint16_t instance) override;
    void reserve(std::uint16_t instance) override;
    void reap() override;

    // The process's environment as it is now ("NAME=value" entries). The launcher takes it when it is
    // made, before the clock sets variables for its own toolkit, and hands it to every program.
    static std::vector<std::string> currentEnvironment();

    // Spawns argv without a shell (path: the program's full path, or a bare name looked up on PATH when
    // searchPath) with the environment given. Returns the child or an error code; newSession puts the
    // child in a session of its own.
    struct Spawned
    {
        pid_t pid = -1;
        std::uint16_t error = 0;
    };
    static Spawned spawn(const std::string &path, const std::vector<std::string> &argv, bool searchPath,
                         const std::string &workingFolder, bool newSession,
                         const std::vector<std::string> &environment);

private:
    std::uint16_t startFile(const std::string &path, const std::vector<std::string> &argv);
    std::uint16_t track(pid_t pid);
    std::optional<std::uint16_t> nextInstance();

    std::string m_home;
    std::string m_opener;
    std::vector<std::string> m_environment;
    std::map<std::uint16_t, pid_t> m_instances; // live children of this run
    std::set<std::uint16_t> m_reserved;         // numbers stored by an earlier run
    std::uint16_t m_next = 32;
};
