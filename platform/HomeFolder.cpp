// The user's home folder, found one way for the whole program.
#include "platform/HomeFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

std::optional<std::string> homeFolder()
{
    if (const char *home = std::getenv("HOME"); home && *home)
        return std::string(home);
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return std::string(pw->pw_dir);
    return std::nullopt;
}
