// The user's home folder, found one way for the whole program.
#pragma once

#include <optional>
#include <string>

// $HOME, else the password database's entry for the user; nothing when neither names a folder.
std::optional<std::string> homeFolder();
