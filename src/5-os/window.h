// The desktop window as the run sees it: frames go in, keys come out, and
// nothing the display does ever holds the passes back.
//
// The window lives on a thread of its own, which makes every SDL call of
// the program (5-os/sdl_window.h): it opens the window, shows the frames
// handed over to it at most about 60 times a second, and takes the window's
// events as they come.  The run's thread only trades with it under a lock:
// a frame handed over (a swap of buffers, no copy), the key codes and front
// keys typed meanwhile, and three flags (closed, lost, ready for a frame).
// A present that takes milliseconds, or a display that stops answering,
// costs the passes nothing.
//
// Called by 7-desktop/program.cpp: start() at start-up, before any file
// exists; the run's passes go on while the window's thread opens the
// window, their writes held (6-run/held_writes.h), and await_open() then
// says whether the run has a window, so that a run without one ends as it
// always has.  The run polls it for keys, the desktop loop
// (7-desktop/desktop_loop.cpp) hands it frames and waits on its wakeup; the
// destructor closes it after the data files are closed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "3-canvas/frame.h"
#include "5-os/key_source.h"
#include "5-os/wait.h"

namespace particulas {

// How long the start waits for the display to answer at all.  A display
// that takes longer has stopped (or its socket was never a display), and
// would hang the start for ever.
inline constexpr double kDisplayAnswerSeconds = 5;
// How long opening the window may then take: a slow remote display needs
// many round trips for the window and its renderer.
inline constexpr double kWindowOpenSeconds = 20;
// How long the end waits for the window's thread to close the window, on
// a display that may have stopped answering.
inline constexpr double kWindowCloseSeconds = 2;
// The shortest time between two frames shown.
inline constexpr double kFrameSeconds = 1.0 / 60;

class Window final : public KeySource, public FrameSink {
public:
    // Starts opening a window for `first` (at the largest whole scale at
    // which it fits the display) and returns at once: the window's thread
    // loads SDL, opens the window and then shows `first`.  What SDL and the
    // display libraries write to stderr meanwhile reaches it only when the
    // window opens.
    static std::unique_ptr<Window> start(const Frame& first);
    // Whether await_open() would return at once: the window is open, or
    // cannot be, or has waited past its time for the display.  Reads the
    // clock; asked once a pass while the window opens.
    bool opening_over() const;
    // Waits until the window is open: at most kDisplayAnswerSeconds from
    // start() for the display to answer, and not a moment longer once
    // `stop_requested` says so.  False with *why set, in one line that names
    // the display, when no window could be had; *left_behind is then set
    // when the window's thread was left stuck in a call to the display (see
    // close()).  Asked again, it says the same.
    bool await_open(const std::function<bool()>& stop_requested, std::string* why, bool* left_behind);
    // start(), then await_open(): the window, or nullptr.
    static std::unique_ptr<Window> open(const Frame& first, const std::function<bool()>& stop_requested,
                                        std::string* why, bool* left_behind);
    // Closes the window, waiting at most kWindowCloseSeconds for it.  False
    // when the window's thread had to be left behind: stuck in a call to a
    // display that stopped answering, or kept where the lost display left
    // it.  Such a thread may hold the display's lock, which the display
    // libraries' own clean-up at the process's exit would wait for for
    // ever, so the process must then end by _exit, its files closed first.
    bool close();
    // close() for a run whose files are complete, just before the process
    // ends by _exit: waits only until the window is off the display, as
    // close() would take it off, and leaves the rest of SDL's teardown (4 to
    // 6 ms of freeing and unloading, and its connection, which the process's
    // end closes) to the thread, which the _exit then ends.
    void close_before_exit();
    ~Window() override;  // close()

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The codes and front keys typed since the last poll.  Costs one atomic
    // load when nothing was typed, as it is asked once a pass.
    void poll(KeyQueue& codes, FrontKeyQueue& front) override;
    bool wants_frame() const override;
    void hand_over(Frame& frame) override;

    // The user asked to close the window: the run ends as on ESC.
    bool closed() const;
    // The display went away: the run ends as on ESC, with its own status.
    bool lost() const;
    // The window's thread could have no more memory while it showed the
    // window: the run ends as one that runs out of memory does.
    bool out_of_memory() const;
    // The display, in words, for the line that says it was lost.
    std::string shown_on() const;
    // Woken on every key, close request, loss of the display and readiness
    // for a frame, so that a waiting run sees them at once.
    Wakeup* wakeup();

    struct Shared;  // what the two threads trade

private:
    struct State;
    explicit Window(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

inline std::unique_ptr<Window> Window::open(const Frame& first, const std::function<bool()>& stop_requested,
                                            std::string* why, bool* left_behind) {
    auto window = start(first);
    if (!window->await_open(stop_requested, why, left_behind)) return nullptr;
    return window;
}

}  // namespace particulas
