// The terminal a headless run reads its keys from, taken into raw mode and
// always put back as it was found: when the run ends, and when a fatal
// signal ends the process (SIGQUIT, SIGABRT, SIGSEGV, SIGUSR1, SIGALRM, ...).
// Under job control the terminal is the foreground's: a run stopped
// (SIGTSTP) puts it back first, a run continued in the foreground takes it
// again, and a run in the background neither reads it nor sets it, not even
// at its end, when the shell or another program holds it in a mode of its
// own.
//
// Only SIGKILL and SIGSTOP cannot be caught; after a SIGKILL the terminal
// stays raw until `stty sane` is typed (blind, as it does not echo).
//
// The terminal is shared with the shell and whatever else runs in it, so
// nothing is changed on it that is not put back, and its file status flags
// (O_NONBLOCK) are never touched: non-canonical mode with VMIN = VTIME = 0
// already lets a read return at once.
#pragma once

#include <memory>

namespace particulas {

class TerminalMode {
public:
    // Puts the terminal on `fd` into raw mode: no echo, no line editing,
    // reads that never wait; Ctrl+C still sends SIGINT, while the suspend
    // and quit keys arrive as their codes, so that the terminal is never
    // left raw behind a stopped or dumped process.  nullptr when `fd` is no
    // terminal, or belongs to another process group (a run in the
    // background must not touch it).  One at a time.
    static std::unique_ptr<TerminalMode> take(int fd);
    ~TerminalMode();  // puts the terminal back as it was

    TerminalMode(const TerminalMode&) = delete;
    TerminalMode& operator=(const TerminalMode&) = delete;

private:
    TerminalMode() = default;
};

}  // namespace particulas
