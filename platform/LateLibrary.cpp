// Opening a late library once, whichever thread calls into it first.
#include "platform/LateLibrary.h"

#include <dlfcn.h>

void *LateLibrary::function(const char *name)
{
    std::call_once(m_opened, [this] {
        m_handle = ::dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            const char *error = ::dlerror();
            m_why = error ? error : std::string(m_soname) + " could not be opened";
        }
    });
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}

const char *LateLibrary::why() const
{
    return m_why.c_str();
}
