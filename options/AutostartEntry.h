// AutostartEntry: the desktop entry that has the session start the clock when the user logs in, read
// as it stands on disk (one made or removed by hand counts) and written or removed at the user's choice.
#pragma once

#include <optional>
#include <string>
#include <vector>

class AutostartEntry
{
public:
    // folder: the autostart folder; program: the full path of the program the entry is to start.
    AutostartEntry(std::string folder, std::string program);

    // This user's autostart folder: $XDG_CONFIG_HOME/autostart when that is an absolute path, else
    // autostart in ~/.config; nothing when there is no home folder.
    static std::optional<std::string> userFolder();

    struct State
    {
        bool on = false;        // the session starts the clock
        bool minimized = false; // ... minimized (-iconic)
        bool operator==(const State &) const = default;
    };

    // What the entry on disk says: on while it is there, readable and not hidden (Hidden=true, or the
    // GNOME key that turns an entry off); minimized when its Exec line holds -iconic.
    State read() const;

    struct Outcome
    {
        State state;                        // what the disk says afterwards, for the check boxes
        std::optional<std::string> failure; // what could not be done, for the user
    };
    // Makes the disk say `wanted`: the entry written (on) or removed (off). The outcome's state is read
    // back, so a choice that could not be carried out shows as not made.
    Outcome choose(State wanted) const;

    // The entry's text for starting the program, minimized or not.
    std::string text(bool minimized) const;
    // The words of an Exec value as the desktop splits them (field codes other than %% are kept).
    static std::vector<std::string> execWords(const std::string &value);
    const std::string &path() const { return m_path; }

private:
    std::string m_folder;
    std::string m_path;
    std::string m_program;
};
