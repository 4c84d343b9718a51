#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace eng {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(std::initializer_list<const char*> names, std::string* error)
{
    std::string reasons;
    for (const char* name : names) {
        // RTLD_LOCAL: the symbols are reached through this handle only, never by accident from
        // elsewhere in the process.
        if (void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL))
            return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, name));
        const char* why = dlerror();
        if (!reasons.empty()) reasons += "; ";
        reasons += why ? why : name;
    }
    if (error) *error = reasons.empty() ? "no library named" : reasons;
    return nullptr;
}

void* SharedLibrary::Symbol(const char* name) const { return mHandle ? dlsym(mHandle, name) : nullptr; }

}  // namespace eng
