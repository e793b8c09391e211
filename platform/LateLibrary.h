// LateLibrary: a shared library opened at the first call into it rather than when the program starts,
// so that the libraries of sounds and CDs cost the clock nothing until it plays one.
#pragma once

#include <mutex>
#include <string>

class LateLibrary
{
public:
    // soname as the dynamic linker knows it ("libSDL2-2.0.so.0").
    explicit constexpr LateLibrary(const char *soname) : m_soname(soname) {}

    // The function of that name, or nullptr when the library or the function cannot be found. Safe to
    // call from any thread.
    void *function(const char *name);
    // Why the library could not be opened ("" while it could).
    const char *why() const;

private:
    const char *m_soname;
    std::once_flag m_opened;
    void *m_handle = nullptr;
    std::string m_why;
};

// One function of a late library: the real one is looked up at its first call; when it cannot be
// found the call returns `failed` (a value the callers take as the library's own failure), and the
// library's error text says why.
#define HORAVOX_LATE_FUNCTION(library, result, name, parameters, arguments, failed)                          \
    extern "C" result name parameters                                                                        \
    {                                                                                                        \
        using Real = result(*) parameters;                                                                   \
        static const Real real = reinterpret_cast<Real>(library.function(#name));                            \
        if (!real)                                                                                           \
            return failed;                                                                                   \
        return real arguments;                                                                               \
    }
