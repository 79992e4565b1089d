// SDL bound at run time: the real library fills every slot of the table;
// one that cannot be loaded, or that is no SDL 2, gives the reason the
// line "no window could be opened" ends with.
#include <gtest/gtest.h>

#include <string>

#include "5-os/sdl_library.h"

namespace particulas {
namespace {

TEST(SdlLibrary, TheInstalledSdlFillsEveryFunction) {
    SdlLibrary sdl;
    std::string why;
    ASSERT_TRUE(load_sdl(sdl, &why)) << why;
#define PARTICULAS_SDL_CHECK(name) EXPECT_NE(sdl.name, nullptr) << "SDL_" #name;
    PARTICULAS_SDL_FUNCTIONS(PARTICULAS_SDL_CHECK)
    PARTICULAS_SDL_CHECK(GetWindowWMInfo)
#undef PARTICULAS_SDL_CHECK
    // Bound to SDL's own functions: a call that needs no display answers.
    EXPECT_EQ(sdl.GetCurrentVideoDriver(), nullptr) << "no video driver before SDL_Init";
}

TEST(SdlLibrary, WhatCannotBeUsedIsSaid) {
    struct Case {
        const char* soname;
        std::string reason;
    };
    const Case cases[] = {
        {"libparticulas-none.so.0",
         "SDL 2 could not be loaded (libparticulas-none.so.0: cannot open shared object file: No such file or "
         "directory)"},
        // A library that loads but holds no SDL: named by the first function missing.
        {"libm.so.6", "libm.so.6 is no SDL 2 this program can use: it lacks SDL_SetHint"},
    };
    for (const Case& c : cases) {
        SdlLibrary sdl;
        std::string why;
        EXPECT_FALSE(load_sdl(sdl, &why, c.soname)) << c.soname;
        EXPECT_EQ(why, c.reason) << c.soname;
    }
}

}  // namespace
}  // namespace particulas
