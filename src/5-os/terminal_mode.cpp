#include "5-os/terminal_mode.h"

#include <cerrno>
#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace particulas {

namespace {

// What the fatal-signal handler needs, where a handler can reach it.  Written
// by take() before the handlers are installed and by the destructor after
// they are removed, and only read in between: the handler never sees it
// half-written.
struct Guard {
    int fd = -1;  // -1: no terminal taken
    termios saved{};
    struct sigaction previous[NSIG]{};
    bool caught[NSIG]{};
};
Guard guard;

// Every signal whose default action ends the process, but those that end a
// run in order (SIGINT, SIGTERM and SIGHUP, caught in main) and those the
// files ignore (SIGPIPE and SIGXFSZ); the real-time signals are added at run
// time, as their numbers are only known then.
constexpr int kFatalSignals[] = {
    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2,
    SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

bool is_fault(int signal_number) {
    return signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGFPE || signal_number == SIGILL;
}

// Async-signal-safe calls only: tcsetattr, sigaction, raise.
extern "C" void on_fatal_signal(int signal_number, siginfo_t* info, void*) {
    const int saved_errno = errno;
    tcsetattr(guard.fd, TCSANOW, &guard.saved);
    // Then the signal does what it would have done without us: the default
    // action (a core dump, say), or the handler that was there before.  A
    // fault the processor raised comes back by itself as soon as this
    // returns, with its own address; a signal that was sent is sent again,
    // and arrives when this returns, since it is blocked until then.
    sigaction(signal_number, &guard.previous[signal_number], nullptr);
    if (!is_fault(signal_number) || info == nullptr || info->si_code <= 0) raise(signal_number);
    errno = saved_errno;
}

template <typename Each>
void for_each_fatal_signal(Each each) {
    for (int signal_number : kFatalSignals) each(signal_number);
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) each(signal_number);
}

void catch_fatal_signals() {
    for_each_fatal_signal([](int signal_number) {
        if (signal_number <= 0 || signal_number >= NSIG) return;
        struct sigaction previous {};
        if (sigaction(signal_number, nullptr, &previous) != 0) return;
        // A signal the process was started ignoring stays ignored.
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) return;
        guard.previous[signal_number] = previous;
        struct sigaction action {};
        action.sa_sigaction = on_fatal_signal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        guard.caught[signal_number] = sigaction(signal_number, &action, nullptr) == 0;
    });
}

void release_fatal_signals() {
    for_each_fatal_signal([](int signal_number) {
        if (signal_number <= 0 || signal_number >= NSIG || !guard.caught[signal_number]) return;
        sigaction(signal_number, &guard.previous[signal_number], nullptr);
        guard.caught[signal_number] = false;
    });
}

}  // namespace

std::unique_ptr<TerminalMode> TerminalMode::take(int fd) {
    if (guard.fd >= 0 || !isatty(fd)) return nullptr;
    // A run in the background must not touch the terminal: the attempt
    // would stop it (SIGTTOU), and the keys are not meant for it.
    if (tcgetpgrp(fd) != getpgrp()) return nullptr;
    termios saved{};
    if (tcgetattr(fd, &saved) != 0) return nullptr;

    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;

    // The guard first: from the moment the terminal is raw, any end puts it back.
    guard.fd = fd;
    guard.saved = saved;
    catch_fatal_signals();
    if (tcsetattr(fd, TCSANOW, &raw) != 0) {
        release_fatal_signals();
        guard.fd = -1;
        return nullptr;
    }
    return std::unique_ptr<TerminalMode>(new TerminalMode);
}

TerminalMode::~TerminalMode() {
    // The terminal first: a fatal signal between the two puts it back again,
    // which does no harm.
    tcsetattr(guard.fd, TCSANOW, &guard.saved);
    release_fatal_signals();
    guard.fd = -1;
}

}  // namespace particulas
