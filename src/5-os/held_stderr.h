// What is written to standard error for a while, held back.
//
// SDL and the display libraries under it write complaints of their own to
// descriptor 2 when there is no display (libwayland's about XDG_RUNTIME_DIR,
// Xlib's about authorisation); the user should see one line of ours instead.
// Window::start (5-os/window_thread.cpp) holds stderr while the
// window's thread starts SDL and opens the window; Window::await_open drops
// what was held when no window could be had, and passes it on when one
// could, so that a working display shows what it always showed.  The run
// writes nothing of its own to stderr meanwhile: its files are held too.
//
// Descriptor 2 itself is swapped, so the writes of every library and every
// thread are held, not only those through the C or C++ streams.
#pragma once

namespace particulas {

class HeldStderr {
public:
    // From here on, what is written to descriptor 2 is held.  When
    // descriptor 2 is closed nothing is held and nothing changes.
    HeldStderr();
    // Descriptor 2 as it was; what was held is dropped.
    ~HeldStderr();

    HeldStderr(const HeldStderr&) = delete;
    HeldStderr& operator=(const HeldStderr&) = delete;

    // Descriptor 2 as it was, with what was held written to it.
    void pass_on();

private:
    void restore();

    int saved_ = -1;  // descriptor 2 as it was, while held
    int held_ = -1;   // where descriptor 2 points meanwhile
};

}  // namespace particulas
