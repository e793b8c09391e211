// One announcement per press of a desktop shortcut: the desktop says Activated when the keys go down and
// Deactivated when they come up, and some desktops say Activated again for each auto-repeat.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class ShortcutPresses
{
public:
    // How long after the last Activated a shortcut still counts as held when no Deactivated came: an
    // auto-repeat follows within a fraction of this, while a desktop that never says Deactivated must
    // not swallow the next real press.
    static constexpr std::int64_t kHeldMs = 1000;

    // Activated at that time (milliseconds of a steady clock): true for a new press, false for a repeat.
    bool activated(const std::string &id, std::int64_t nowMs);
    void deactivated(const std::string &id);
    void clear() { m_held.clear(); }

private:
    std::map<std::string, std::int64_t> m_held; // id -> last Activated while held
};
