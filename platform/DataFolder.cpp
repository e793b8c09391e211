// Finding and creating the data folder.
#include "platform/DataFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string homeFolder()
{
    if (const char *home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/tmp";
}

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
    else
        folder = homeFolder() + "/.config/horavox";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    makePath(folder);
    return folder;
}

std::string dataFile(const std::string &fileName)
{
    return dataFolder() + "/" + fileName;
}
