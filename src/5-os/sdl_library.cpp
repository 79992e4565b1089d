/*
 * Opens the library, then fills the table one slot at a time, stopping at the first name the
 * library lacks.
 */
#include "5-os/sdl_library.h"

#include "5-os/shared_library.h"

namespace particulas {

bool load_sdl(SdlLibrary& sdl, std::string* why, const char* soname) {
    std::string error;
    void* library = open_library(soname, &error);
    if (library == nullptr) {
        if (why != nullptr) *why = "SDL 2 could not be loaded (" + error + ")";
        return false;
    }
    auto lacks = [&](const char* name) {
        if (why != nullptr) *why = std::string(soname) + " is no SDL 2 this program can use: it lacks " + name;
        return false;
    };
// For Init this looks up "SDL_Init" and stores it in sdl.Init; the return leaves load_sdl itself,
// with the false that lacks gives.
#define PARTICULAS_SDL_BIND(name) \
    if (!bind_function(library, "SDL_" #name, sdl.name)) return lacks("SDL_" #name);
    PARTICULAS_SDL_FUNCTIONS(PARTICULAS_SDL_BIND)
    PARTICULAS_SDL_BIND(GetWindowWMInfo)
#undef PARTICULAS_SDL_BIND
    return true;
}

}  // namespace particulas
