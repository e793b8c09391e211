// The job the clock leaves for its waiter: the clock to start again and the program to run, as words.
// It travels in a file of the clock's private folder, so that no word of an alarm text ever reaches a
// terminal's command line (a terminal may hand a single word after -e to a shell).
#pragma once

#include <optional>
#include <string>
#include <vector>

struct WaiterJob
{
    std::string clock;                // the clock's executable, started again at the end
    std::vector<std::string> program; // the program's full path, then its parameters

    // A format mark, then the words, each ended by a NUL byte.
    std::string encode() const;
    static std::optional<WaiterJob> decode(const std::string &bytes);

    // Writes a new job file (mode 0600) in folder; returns its path, empty on failure.
    std::string writeTo(const std::string &folder) const;
    // Reads a job file that belongs to this user and is no symbolic link; nothing on any doubt.
    static std::optional<WaiterJob> readFrom(const std::string &path);
};
