// One announcement per press of a desktop shortcut.
#include "hotkey/ShortcutPresses.h"

bool ShortcutPresses::activated(const std::string &id, std::int64_t nowMs)
{
    const auto it = m_held.find(id);
    const bool repeat = it != m_held.end() && nowMs - it->second < kHeldMs;
    m_held[id] = nowMs;
    return !repeat;
}

void ShortcutPresses::deactivated(const std::string &id)
{
    m_held.erase(id);
}
