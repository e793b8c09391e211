// Finding and creating the data folder.
#include "platform/DataFolder.h"

#include "platform/HomeFolder.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

void makePath(const std::string &path)
{
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/')
            mkdir(path.substr(0, i).c_str(), 0700);
    }
}

} // namespace

std::string dataFolder()
{
    std::string folder;
    if (const char *own = std::getenv("HORAVOX_HOME"); own && *own)
        folder = own;
    else if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        folder = std::string(xdg) + "/horavox";
    else if (const auto home = homeFolder())
        folder = *home + "/.config/horavox";
    else
        throw ENoDataFolder("There is no home folder ($HOME is not set and the user has none in the password "
                            "database), so the clock has nowhere to keep its files. Set HORAVOX_HOME to a "
                            "folder of your own.");
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    makePath(folder);
    return folder;
}
