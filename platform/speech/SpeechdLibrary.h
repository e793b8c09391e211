// libspeechd opened at its first call (see SpeechdLibrary.cpp).
#pragma once

// Why libspeechd could not be opened, "" while it could.
const char *speechdLibraryWhy();
