// Letting the sound libraries go while the clock is silent.
#pragma once

// Closes SDL2, libsndfile and libsamplerate; the next call into any of them opens it again. Only on the
// GUI thread (the only one that calls into them), with SDL quit: no device, thread or callback of its
// own left.
void closeSoundLibraries();
