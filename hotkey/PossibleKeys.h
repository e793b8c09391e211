// The key codes the engine accepts as hot keys, in a fixed order (the chooser's list follows it).
#pragma once

#include "hotkey/KeyCode.h"

namespace PossibleKeys {

int count();
// The code at an index 0 .. count() - 1; 0 outside that range.
KeyCode at(int index);
// The index of a code, -1 when the engine does not accept it.
int indexOf(KeyCode code);

} // namespace PossibleKeys
