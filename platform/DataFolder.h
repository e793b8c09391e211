// The folder that holds the settings and record files.
#pragma once

#include <stdexcept>
#include <string>

// There is nowhere to keep the clock's files: no $HORAVOX_HOME or $XDG_CONFIG_HOME, and no home folder.
class ENoDataFolder : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// $HORAVOX_HOME, else $XDG_CONFIG_HOME/horavox, else ~/.config/horavox; created (0700) when missing.
// Returns the path without a trailing slash. Throws ENoDataFolder when there is no home folder to put
// it in (the shared /tmp would let other users read and replace the files), when the folder cannot be
// made, and when a file stands where it should be.
std::string dataFolder();
