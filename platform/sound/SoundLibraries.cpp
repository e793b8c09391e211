// The sound libraries (SDL2 for the device, libsndfile to decode, libsamplerate to resample), opened at
// the first sound: loading them with the program would delay its window and hold their memory from the
// start. Each function here stands for the library's own; a library that cannot be opened fails its
// calls the library's own way, and the clock stays silent and says why.
#include "platform/sound/SoundLibraries.h"

#include "platform/LateLibrary.h"

#include <SDL2/SDL.h>
#include <samplerate.h>
#include <sndfile.h>

#include <mutex>

namespace {
LateLibrary sdlLibrary(HORAVOX_SDL2_SONAME);
LateLibrary sndfileLibrary(HORAVOX_SNDFILE_SONAME);
LateLibrary samplerateLibrary(HORAVOX_SAMPLERATE_SONAME);

// A hold taken while the libraries are being closed waits for the close, and opens them again at its
// first call.
std::mutex holdMutex;
int holds = 0;
} // namespace

void closeSoundLibraries()
{
    sdlLibrary.close();
    std::lock_guard lock(holdMutex);
    if (holds > 0)
        return;
    sndfileLibrary.close();
    samplerateLibrary.close();
}

SoundLibraryHold::SoundLibraryHold()
{
    std::lock_guard lock(holdMutex);
    ++holds;
}

SoundLibraryHold::~SoundLibraryHold()
{
    std::lock_guard lock(holdMutex);
    --holds;
}

// Each fallback has to be a value the callers already take as failure: -1 from SDL_InitSubSystem,
// device 0 from SDL_OpenAudioDevice, a null handle from sf_open, and 1 from src_simple, where
// decode tests for anything but 0. Functions returning void leave the last argument empty. A
// further library function needs its own definition here, with the signature from the library's
// header, to be opened late as well.
HORAVOX_LATE_FUNCTION(sdlLibrary, SDL_bool, SDL_SetHint, (const char *name, const char *value), (name, value),
                      SDL_FALSE)
HORAVOX_LATE_FUNCTION(sdlLibrary, int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
HORAVOX_LATE_FUNCTION(sdlLibrary, void, SDL_QuitSubSystem, (Uint32 flags), (flags), )
HORAVOX_LATE_FUNCTION(sdlLibrary, void, SDL_Quit, (void), (), )
HORAVOX_LATE_FUNCTION(sdlLibrary, const char *, SDL_GetCurrentAudioDriver, (void), (), nullptr)
HORAVOX_LATE_FUNCTION(sdlLibrary, const char *, SDL_GetError, (void), (), sdlLibrary.why())
HORAVOX_LATE_FUNCTION(sdlLibrary, SDL_AudioDeviceID, SDL_OpenAudioDevice,
                      (const char *device, int iscapture, const SDL_AudioSpec *desired,
                       SDL_AudioSpec *obtained, int allowed_changes),
                      (device, iscapture, desired, obtained, allowed_changes), 0)
HORAVOX_LATE_FUNCTION(sdlLibrary, void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev), )
HORAVOX_LATE_FUNCTION(sdlLibrary, SDL_AudioStatus, SDL_GetAudioDeviceStatus, (SDL_AudioDeviceID dev), (dev),
                      SDL_AUDIO_STOPPED)
HORAVOX_LATE_FUNCTION(sdlLibrary, void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on),
                      (dev, pause_on), )
HORAVOX_LATE_FUNCTION(sdlLibrary, void, SDL_LockAudioDevice, (SDL_AudioDeviceID dev), (dev), )
HORAVOX_LATE_FUNCTION(sdlLibrary, void, SDL_UnlockAudioDevice, (SDL_AudioDeviceID dev), (dev), )

HORAVOX_LATE_FUNCTION(sndfileLibrary, SNDFILE *, sf_open, (const char *path, int mode, SF_INFO *sfinfo),
                      (path, mode, sfinfo), nullptr)
HORAVOX_LATE_FUNCTION(sndfileLibrary, SNDFILE *, sf_open_virtual,
                      (SF_VIRTUAL_IO * sfvirtual, int mode, SF_INFO *sfinfo, void *user_data),
                      (sfvirtual, mode, sfinfo, user_data), nullptr)
HORAVOX_LATE_FUNCTION(sndfileLibrary, int, sf_close, (SNDFILE * sndfile), (sndfile), 0)
HORAVOX_LATE_FUNCTION(sndfileLibrary, int, sf_command,
                      (SNDFILE * sndfile, int command, void *data, int datasize),
                      (sndfile, command, data, datasize), 0)
HORAVOX_LATE_FUNCTION(sndfileLibrary, sf_count_t, sf_readf_float,
                      (SNDFILE * sndfile, float *ptr, sf_count_t frames), (sndfile, ptr, frames), 0)
HORAVOX_LATE_FUNCTION(sndfileLibrary, sf_count_t, sf_readf_short,
                      (SNDFILE * sndfile, short *ptr, sf_count_t frames), (sndfile, ptr, frames), 0)
HORAVOX_LATE_FUNCTION(sndfileLibrary, sf_count_t, sf_seek, (SNDFILE * sndfile, sf_count_t frames, int whence),
                      (sndfile, frames, whence), -1)
HORAVOX_LATE_FUNCTION(sndfileLibrary, int, sf_error, (SNDFILE * sndfile), (sndfile), SF_ERR_SYSTEM)
HORAVOX_LATE_FUNCTION(sndfileLibrary, const char *, sf_strerror, (SNDFILE * sndfile), (sndfile),
                      sndfileLibrary.why())

HORAVOX_LATE_FUNCTION(samplerateLibrary, int, src_simple, (SRC_DATA * data, int converter_type, int channels),
                      (data, converter_type, channels), 1)
HORAVOX_LATE_FUNCTION(samplerateLibrary, SRC_STATE *, src_new, (int converter_type, int channels, int *error),
                      (converter_type, channels, error), nullptr)
HORAVOX_LATE_FUNCTION(samplerateLibrary, SRC_STATE *, src_delete, (SRC_STATE * state), (state), nullptr)
HORAVOX_LATE_FUNCTION(samplerateLibrary, int, src_process, (SRC_STATE * state, SRC_DATA *data), (state, data),
                      1)
HORAVOX_LATE_FUNCTION(samplerateLibrary, int, src_reset, (SRC_STATE * state), (state), 1)
HORAVOX_LATE_FUNCTION(samplerateLibrary, const char *, src_strerror, (int error), (error),
                      samplerateLibrary.why())
