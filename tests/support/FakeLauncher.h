// A launcher for tests: a set of files that exist, and programs that "start" without running.
#pragma once

#include "platform/Launcher.h"
#include "platform/CommandLine.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class FakeLauncher : public Launcher
{
public:
    struct Started
    {
        std::vector<std::string> argv;
        int showCmd = 0;
        std::uint16_t instance = 0;
    };

    std::uint16_t WinExec(const std::string &commandLine, int showCmd) override
    {
        commandLines.push_back(commandLine);
        // Read as the real launcher reads it: the alarm text's program word must agree with it.
        const std::vector<std::string> words = CommandLine::split(commandLine);
        return start(words, showCmd);
    }
    std::uint16_t start(const std::vector<std::string> &argv, int showCmd) override
    {
        std::uint16_t instance = failWith;
        if (!failWith) {
            instance = next++;
            pids[instance] = 1000 + instance;
        }
        started.push_back({argv, showCmd, instance});
        return instance;
    }
    std::optional<std::string> findFile(std::string_view name) const override
    {
        std::string path(name);
        if (path.starts_with("~/"))
            path = home + path.substr(1);
        else if (!path.starts_with("/"))
            path = home + "/" + path;
        if (files.contains(path))
            return path;
        return std::nullopt;
    }
    std::optional<int> pidOf(std::uint16_t instance) override
    {
        const auto it = pids.find(instance);
        if (it == pids.end())
            return std::nullopt;
        return it->second;
    }
    void reserve(std::uint16_t instance) override { reserved.insert(instance); }
    void reap() override { ++reaps; }

    // Forgets an instance, as when its program has ended.
    void end(std::uint16_t instance) { pids.erase(instance); }

    std::string home = "/home/u";
    std::set<std::string> files;
    std::vector<std::string> commandLines;
    std::vector<Started> started;
    std::map<std::uint16_t, int> pids;
    std::set<std::uint16_t> reserved;
    std::uint16_t next = 32;
    std::uint16_t failWith = 0; // a start error to return instead of starting
    int reaps = 0;
};
