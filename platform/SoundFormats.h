// The sound file formats the program plays, as file name extensions: what a file dialog for a sound
// offers. The sound backend reads each of them (a test holds this list against it).
#pragma once

#include <string>
#include <vector>

// Lower case, without the dot, the usual name of each format first and its other names after it.
const std::vector<std::string> &soundFileExtensions();
