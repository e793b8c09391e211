// Makes SDL's disk audio driver write its capture file (SDL_DISKAUDIOFILE) unbuffered, so each device
// buffer lands in the file when it is handed over; stdio would hold writes back to 4 KiB steps.
// Linked into a benchmark that exports its symbols, or preloaded into the clock.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

FILE *unbuffered(FILE *file, const char *path)
{
    const char *capture = std::getenv("SDL_DISKAUDIOFILE");
    if (file && path && capture && std::strcmp(capture, path) == 0)
        std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

using Open = FILE *(*)(const char *, const char *);

} // namespace

extern "C" FILE *fopen(const char *path, const char *mode)
{
    static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "fopen"));
    return unbuffered(real(path, mode), path);
}

extern "C" FILE *fopen64(const char *path, const char *mode)
{
    static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "fopen64"));
    return unbuffered(real(path, mode), path);
}
