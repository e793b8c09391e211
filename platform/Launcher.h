// Starting programs from alarms: a command line in, a 16-bit instance number (or error code) out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Launcher
{
public:
    // The show commands an alarm passes.
    enum ShowCmd : int {
        SW_SHOWNORMAL = 1,
        SW_SHOWMINNOACTIVE = 7,
    };

    // Error codes below 32, as the old program start returned them.
    enum Error : std::uint16_t {
        OutOfMemory = 8,
        FileNotFound = 2,
        PathNotFound = 3,
        AccessDenied = 5,
        NotAProgram = 11,
    };

    virtual ~Launcher() = default;

    // Splits the command line into words (blanks separate, quotes group, no shell) and starts them.
    // Returns an instance number of 32 or more, or an error code below 32.
    virtual std::uint16_t WinExec(const std::string &commandLine, int showCmd) = 0;

    // Starts an argument vector as it is (the first word names the program or file).
    virtual std::uint16_t start(const std::vector<std::string> &argv, int showCmd) = 0;

    // The full path of the existing file a name stands for: the name must contain a slash (absolute,
    // "~/", or relative to the home folder); bare words are never files.
    virtual std::optional<std::string> findFile(std::string_view name) const = 0;

    // The process of a live instance started by this run of the clock; nothing for error codes, for
    // ended processes and for numbers stored by an earlier run.
    virtual std::optional<int> pidOf(std::uint16_t instance) = 0;

    // A number read from the alarm file belongs to an earlier run: it is never handed out in this one,
    // so it matches nothing.
    virtual void reserve(std::uint16_t instance) = 0;

    // Collects the children that have ended and forgets them. Cheap; call it from the event loop.
    virtual void reap() = 0;
};
