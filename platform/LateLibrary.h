// LateLibrary: a shared library opened at the first call into it rather than when the program starts,
// so that the libraries of sounds and CDs cost the clock nothing until it plays one, and can be let go
// again once it has stopped.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

class LateLibrary
{
public:
    // Where one function of the library was found, and in which opening of it: a call made after the
    // library was closed and opened again looks the function up afresh.
    struct Slot
    {
        std::atomic<unsigned> opening{0};
        std::atomic<void *> address{nullptr};
    };

    // soname as the dynamic linker knows it ("libSDL2-2.0.so.0").
    explicit constexpr LateLibrary(const char *soname) : m_soname(soname) {}

    // The function of that name, or nullptr when the library or the function cannot be found,
    // remembered in slot until the library is closed. Safe to call from any thread. The library is
    // opened when it is not open.
    void *function(Slot &slot, const char *name);
    // Why the library could not be opened ("" while it could).
    const char *why() const;
    // Lets the library go (the dynamic linker unmaps it and what only it needed); the next call opens
    // it again. Only while no thread is inside the library or about to call into it, and nothing it
    // handed out (a thread, a callback, a pointer to its data) is still in use.
    void close();

private:
    void *lookUp(const char *name);

    const char *m_soname;
    std::mutex m_mutex;
    bool m_tried = false;
    void *m_handle = nullptr;
    std::string m_why;
    std::atomic<unsigned> m_opening{1};
};

// One function of a late library: the real one is looked up at its first call (and again after the
// library was closed); when it cannot be found the call returns `failed` (a value the callers take as
// the library's own failure), and the library's error text says why.
#define HORAVOX_LATE_FUNCTION(library, result, name, parameters, arguments, failed)                          \
    extern "C" result name parameters                                                                        \
    {                                                                                                        \
        using Real = result(*) parameters;                                                                   \
        static LateLibrary::Slot slot;                                                                       \
        const auto real = reinterpret_cast<Real>(library.function(slot, #name));                             \
        if (!real)                                                                                           \
            return failed;                                                                                   \
        return real arguments;                                                                               \
    }
