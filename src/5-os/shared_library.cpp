#include "5-os/shared_library.h"

#include <dlfcn.h>

namespace particulas {

void* open_library(const char* soname, std::string* why) {
    // Local: what the library defines binds nothing else of the process.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr && why != nullptr) {
        const char* error = dlerror();
        *why = error != nullptr ? error : std::string(soname) + ": cannot be loaded";
    }
    return library;
}

void* library_symbol(void* library, const char* name) { return dlsym(library, name); }

}  // namespace particulas
