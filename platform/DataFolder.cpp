// Finding and creating the data folder.
#include "platform/DataFolder.h"

#include "platform/HomeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

// Makes every folder of the path that is missing; the error of the last one that could not be made.
int makePath(const std::string &path)
{
    int error = 0;
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/')
            error = mkdir(path.substr(0, i).c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
    }
    return error;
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
    // A folder that is not there and cannot be made, or a file in its place, leaves the clock nowhere to
    // read or save its files: that is said before anything starts.
    const int made = makePath(folder);
    struct stat st
    {
    };
    if (::stat(folder.c_str(), &st) != 0)
        throw ENoDataFolder("The folder for the clock's files, " + folder +
                            ", could not be made: " + std::strerror(made ? made : errno) +
                            ". Set HORAVOX_HOME to a folder of your own.");
    if (!S_ISDIR(st.st_mode))
        throw ENoDataFolder("The clock keeps its files in " + folder +
                            ", but that is a file, not a folder. Set HORAVOX_HOME to a folder of your own.");
    return folder;
}
