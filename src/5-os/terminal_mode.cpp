#include "5-os/terminal_mode.h"

#include <cerrno>
#include <csignal>
#include <termios.h>
#include <unistd.h>

#include "5-os/is_terminal.h"

namespace particulas {

namespace {

// What the signal handlers need, where a handler can reach it.  Written by
// take() before the handlers are installed (and with every signal held off
// when the raw mode is read back) and by the destructor after they are
// removed, and only read in between: a handler never sees it half-written.
struct Guard {
    int fd = -1;  // -1: no terminal taken
    termios saved{};
    termios raw{};  // as the terminal reported it once set
    struct sigaction previous[NSIG]{};
    bool caught[NSIG]{};
};
Guard guard;

// Sets the terminal's mode from wherever the run stands.  From the
// background the attempt would stop the process (SIGTTOU) for as long as it
// stays there, so that signal is blocked meanwhile.  Async-signal-safe.
void set_mode(const termios& mode) {
    sigset_t ttou, before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    pthread_sigmask(SIG_BLOCK, &ttou, &before);
    tcsetattr(guard.fd, TCSANOW, &mode);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

bool same_mode(const termios& a, const termios& b) {
    if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_cflag != b.c_cflag || a.c_lflag != b.c_lflag) {
        return false;
    }
    for (int n = 0; n < NCCS; ++n) {
        if (a.c_cc[n] != b.c_cc[n]) return false;
    }
    return true;
}

bool in_foreground() { return tcgetpgrp(guard.fd) == getpgrp(); }

// Puts the terminal back as it was found, when it is still the run's to put
// back: the run is in its foreground, or it still stands in the run's raw
// mode.  Else the run was sent to the background, and the shell that took
// the terminal back has set its own mode, or a program in the foreground
// now has: that mode is left alone.  Async-signal-safe.
void put_back() {
    termios now{};
    if (in_foreground() || (tcgetattr(guard.fd, &now) == 0 && same_mode(now, guard.raw))) set_mode(guard.saved);
}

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

// Async-signal-safe calls only: those of put_back(), sigaction, raise.
extern "C" void on_fatal_signal(int signal_number, siginfo_t* info, void*) {
    const int saved_errno = errno;
    put_back();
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

// Job control.  A run stopped (SIGTSTP) first puts its terminal back, so
// that the shell's prompt echoes whatever shell it is; continued (SIGCONT)
// in the foreground, by `fg`, it takes it into raw mode again, as `fg` does
// not; continued in the background, by `bg`, it leaves the terminal to the
// shell.  In the background the terminal's keys are the shell's: a read
// there fails (SIGTTIN ignored) instead of stopping the run until `fg`.
// Both handlers restart what they interrupt, so that a write waiting for a
// FIFO's reader goes on waiting.
void install(int signal_number, const struct sigaction& action) {
    if (sigaction(signal_number, nullptr, &guard.previous[signal_number]) != 0) return;
    guard.caught[signal_number] = sigaction(signal_number, &action, nullptr) == 0;
}

extern "C" void on_continue(int) {
    const int saved_errno = errno;
    // SIGTTOU is blocked while this runs: the run may have left the
    // foreground since the look.
    if (in_foreground()) tcsetattr(guard.fd, TCSANOW, &guard.raw);
    errno = saved_errno;
}

extern "C" void on_suspend(int signal_number) {
    const int saved_errno = errno;
    put_back();
    // Then the stop the signal's default action makes: the signal, blocked
    // while this runs, is sent again and stops the process as soon as it is
    // let through; once continued, it is caught again.
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction mine {};
    sigaction(signal_number, &stop, &mine);
    raise(signal_number);
    sigset_t suspend;
    sigemptyset(&suspend);
    sigaddset(&suspend, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &suspend, nullptr);
    sigaction(signal_number, &mine, nullptr);
    errno = saved_errno;
}

void catch_job_control() {
    struct sigaction action {};
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGTTOU);
    action.sa_handler = on_continue;
    install(SIGCONT, action);
    // A run started with SIGTSTP ignored is not to be stopped.
    struct sigaction previous {};
    if (sigaction(SIGTSTP, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) {
        action.sa_handler = on_suspend;
        install(SIGTSTP, action);
    }
    action.sa_handler = SIG_IGN;
    install(SIGTTIN, action);
}

void release_job_control() {
    for (int signal_number : {SIGCONT, SIGTSTP, SIGTTIN}) {
        if (!guard.caught[signal_number]) continue;
        sigaction(signal_number, &guard.previous[signal_number], nullptr);
        guard.caught[signal_number] = false;
    }
}

}  // namespace

std::unique_ptr<TerminalMode> TerminalMode::take(int fd) {
    if (guard.fd >= 0 || !is_terminal(fd)) return nullptr;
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
    guard.raw = raw;
    catch_fatal_signals();
    if (tcsetattr(fd, TCSANOW, &raw) != 0) {
        release_fatal_signals();
        guard.fd = -1;
        return nullptr;
    }
    // What the terminal keeps of it, to be told apart from a mode set since.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    tcgetattr(fd, &guard.raw);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    catch_job_control();
    return std::unique_ptr<TerminalMode>(new TerminalMode);
}

TerminalMode::~TerminalMode() {
    // Job control first, so that no SIGCONT takes the terminal again once it
    // is back; then the terminal: a fatal signal between that and the
    // release puts it back again, which does no harm.
    release_job_control();
    put_back();
    release_fatal_signals();
    guard.fd = -1;
}

}  // namespace particulas
