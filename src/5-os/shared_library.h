// A system library opened by its soname when the program first needs it,
// and its functions bound by name (5-os/sdl_library.h says why the
// window's libraries are not linked).  Libraries opened here are never
// closed: their code may still run at the process's exit.
#pragma once

#include <string>

namespace particulas {

// The library, or nullptr with *why set to the dynamic loader's own words
// (which name the library).  Every symbol is resolved now, so that a
// library that does not fit fails here, not at a call.
void* open_library(const char* soname, std::string* why);

// Looks up the address of `name` in `library` (from open_library).
void* library_symbol(void* library, const char* name);

// `slot` bound to the function `name` of `library`; false when it has none.
template <class Function>
bool bind_function(void* library, const char* name, Function& slot) {
    // POSIX guarantees that the address dlsym gives converts to a function
    // pointer; the slot's type is the function's declaration.
    slot = reinterpret_cast<Function>(library_symbol(library, name));
    return slot != nullptr;
}

}  // namespace particulas
