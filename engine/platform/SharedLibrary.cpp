#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

bool SharedLibrary::open(std::initializer_list<const char*> names, std::string& error) {
    if (handle_) return true;
    error.clear();
    for (const char* name : names) {
        // Local: its symbols stay out of the global scope the other libraries' lookups search.
        handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle_) {
            name_ = name;
            return true;
        }
        if (const char* why = dlerror()) error += (error.empty() ? "" : "; ") + std::string(why);
    }
    if (error.empty()) error = "no library name given";
    return false;
}

void* SharedLibrary::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace engine
