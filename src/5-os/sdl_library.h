// SDL 2, loaded when a window is opened and not before.
//
// libSDL2 brings some fifty shared libraries with it (sound servers,
// Wayland, D-Bus, codecs, ...).  Linked into the program, the dynamic
// loader maps them all at every start, which made `--version` take 7 times
// as long as a bare C++ program and a headless run pay the same for nothing.
// So the program does not link SDL: the few SDL functions the window calls
// are bound in this one table, from libSDL2-2.0.so.0, when a window is
// asked for.  A headless run, --version, --help and every refused
// command line never map SDL at all, and a machine without SDL runs
// headless and says in one line why it has no window.
//
// Binding by name is safe because SDL 2 keeps its binary interface for the
// whole 2.x series under that soname (it is what lets SDL's own dynamic API
// swap one SDL 2 for another).  The types of the table are those of SDL's
// headers, so a call through it is checked as a direct call would be; and
// since nothing links SDL, a direct call slipped in anywhere fails the link.
//
// Chosen over a window module of our own that the program would load: the
// program stays one file that works wherever it is copied or built (the
// build tree, an install, qemu), with no module to find next to it.
//
// Called by the window's thread (5-os/window_thread.cpp) first of all,
// so that the run need not wait the milliseconds that loading SDL and the
// libraries under it takes; the table then lives as long as that thread
// may, and only that thread calls through it.
#pragma once

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <string>

struct SDL_SysWMinfo;

namespace particulas {

// The soname of SDL 2 on Linux and the BSDs.
inline constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

// Every SDL function the program calls, without the SDL_ in front.
#define PARTICULAS_SDL_FUNCTIONS(F)                                                                      \
    F(SetHint) F(GetHint) F(GetError) F(Init) F(Quit) F(GetCurrentVideoDriver) F(GetDisplayUsableBounds) \
    F(CreateWindow) F(DestroyWindow) F(GetWindowSurface) F(UpdateWindowSurface) F(GetWindowFlags)        \
    F(GetWindowSize) F(SetWindowSize) F(SetWindowMinimumSize) F(SetWindowFullscreen) F(StartTextInput)   \
    F(GetWindowDisplayIndex) F(SetWindowIcon) F(CreateRGBSurfaceWithFormatFrom) F(FreeSurface)           \
    F(FillRect) F(MapRGB) F(LockSurface) F(UnlockSurface) F(ConvertPixels) F(PollEvent) F(WaitEventTimeout)

struct SdlLibrary {
#define PARTICULAS_SDL_SLOT(name) decltype(&::SDL_##name) name = nullptr;
    PARTICULAS_SDL_FUNCTIONS(PARTICULAS_SDL_SLOT)
#undef PARTICULAS_SDL_SLOT
    // Declared in SDL_syswm.h, which brings Xlib's macros (KeyPress among
    // them) to whoever includes it; its type is checked where it is used
    // (5-os/x11_display.cpp).
    SDL_bool(SDLCALL* GetWindowWMInfo)(SDL_Window*, SDL_SysWMinfo*) = nullptr;
};

// Loads `soname` (kSdlLibrary but in tests) and binds every function of the
// table.  False with *why set, in words that end the line saying no window
// could be opened, when the library cannot be loaded or lacks a function;
// the table is then left unusable.  The library stays loaded to the end of
// the process: SDL's clean-up at exit may still run code of the libraries
// it brought.
bool load_sdl(SdlLibrary& sdl, std::string* why, const char* soname = kSdlLibrary);

}  // namespace particulas
