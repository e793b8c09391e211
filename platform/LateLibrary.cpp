// Opening a late library when it is first called, whichever thread that is, and letting it go.
#include "platform/LateLibrary.h"

#include <dlfcn.h>

void *LateLibrary::lookUp(const char *name)
{
    std::lock_guard lock(m_mutex);
    if (!m_tried) {
        m_tried = true;
        m_handle = ::dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            const char *error = ::dlerror();
            m_why = error ? error : std::string(m_soname) + " could not be opened";
        }
    }
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}

void *LateLibrary::function(Slot &slot, const char *name)
{
    const unsigned opening = m_opening.load(std::memory_order_acquire);
    if (slot.opening.load(std::memory_order_acquire) == opening)
        return slot.address.load(std::memory_order_relaxed);
    void *address = lookUp(name);
    slot.address.store(address, std::memory_order_relaxed);
    slot.opening.store(opening, std::memory_order_release);
    return address;
}

const char *LateLibrary::why() const
{
    return m_why.c_str();
}

void LateLibrary::close()
{
    std::lock_guard lock(m_mutex);
    // Every slot filled until now belongs to this opening.
    m_opening.fetch_add(1, std::memory_order_acq_rel);
    if (m_handle)
        ::dlclose(m_handle);
    m_handle = nullptr;
    m_tried = false;
    m_why.clear();
}
