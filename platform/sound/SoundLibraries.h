// Letting the sound libraries go while the clock is silent.
#pragma once

// Closes SDL2, libsndfile and libsamplerate; the next call into any of them opens it again. Only on the
// GUI thread (the only one that calls into SDL), with SDL quit: no device, thread or callback of its
// own left. libsndfile and libsamplerate stay open while a SoundLibraryHold exists.
void closeSoundLibraries();

// Keeps libsndfile and libsamplerate open while it exists: a reader on another thread (a disc rip
// being played) still holds their files and converters when the device falls silent.
class SoundLibraryHold
{
public:
    SoundLibraryHold();
    ~SoundLibraryHold();
    SoundLibraryHold(const SoundLibraryHold &) = delete;
    SoundLibraryHold &operator=(const SoundLibraryHold &) = delete;
};
