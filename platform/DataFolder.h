// The folder that holds the settings and record files.
#pragma once

#include <string>

// $HORAVOX_HOME, else $XDG_CONFIG_HOME/horavox, else ~/.config/horavox; created (0700) when missing.
// Returns the path without a trailing slash.
std::string dataFolder();

// dataFolder() + "/" + fileName.
std::string dataFile(const std::string &fileName);
