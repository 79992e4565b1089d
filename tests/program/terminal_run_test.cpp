// A headless run on a terminal of its own (a pseudo-terminal): the keys typed
// there drive it, and however it ends the terminal is left as it was found.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <csignal>
#include <filesystem>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "tests/support/scratch_folder.h"

namespace particulas {
namespace {

namespace fs = std::filesystem;

bool wait_for_file(const char* name) {
    for (int tries = 0; tries < 2000; ++tries) {
        std::error_code ec;
        if (fs::exists(name) && fs::file_size(name, ec) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// A headless run on a pseudo-terminal that is its controlling terminal.
class TerminalRun : public testing::InScratchFolder {
protected:
    void TearDown() override {
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
        testing::InScratchFolder::TearDown();
    }
    void start() {
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        ASSERT_EQ(tcgetattr(slave_, &before_), 0);
        child_ = fork();
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            // The terminal is the child's own: it is the foreground.
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            dup2(slave_, STDIN_FILENO);
            close(master_);
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            execl(PARTICULAS_BINARY, PARTICULAS_BINARY, "--headless", "--seed", "4", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    // Until the run has put its terminal into raw mode.
    bool wait_for_raw() {
        for (int tries = 0; tries < 2000; ++tries) {
            termios now{};
            if (tcgetattr(slave_, &now) == 0 && !(now.c_lflag & ICANON)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    void type(const std::string& bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    int wait_for_end() {
        int raw = 0;
        EXPECT_EQ(waitpid(child_, &raw, 0), child_);
        return raw;
    }
    void expect_terminal_as_before() {
        termios after{};
        ASSERT_EQ(tcgetattr(slave_, &after), 0);
        EXPECT_EQ(after.c_lflag, before_.c_lflag);
        EXPECT_EQ(after.c_iflag, before_.c_iflag);
        EXPECT_EQ(after.c_cc[VMIN], before_.c_cc[VMIN]);
        EXPECT_EQ(after.c_cc[VSUSP], before_.c_cc[VSUSP]);
        EXPECT_EQ(after.c_cc[VQUIT], before_.c_cc[VQUIT]);
        EXPECT_EQ(fcntl(slave_, F_GETFL) & O_NONBLOCK, 0);
    }

    int master_ = -1, slave_ = -1;
    pid_t child_ = -1;
    termios before_{};
};

TEST_F(TerminalRun, KeysFromTheTerminalAndTheTerminalRestoredOnEveryEnd) {
    // How the run is ended: bytes typed, or a signal sent.
    struct Ending {
        const char* what;
        const char* typed;
        int signal_number;
    };
    const Ending endings[] = {
        {"ESC", "\x1b", 0},
        {"Ctrl+C", "\x03", 0},
        {"SIGTERM", "", SIGTERM},
        {"SIGHUP", "", SIGHUP},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        for (const char* name : {"VEL_0.DAT", "VEL_1.DAT", "pvt.dat", "pressao.dat"}) fs::remove(name);

        start();
        ASSERT_TRUE(wait_for_file("pvt.dat")) << "no record came";
        type("h");
        ASSERT_TRUE(wait_for_file("VEL_0.DAT")) << "h typed on the terminal wrote no histogram";
        type("\x1b[A");  // Up acts as H
        ASSERT_TRUE(wait_for_file("VEL_1.DAT")) << "Up wrote no histogram";

        if (ending.signal_number != 0) {
            kill(child_, ending.signal_number);
        } else {
            type(ending.typed);
        }
        const int raw = wait_for_end();
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 0);
        expect_terminal_as_before();
    }
}

// The sanitizers catch the faults themselves and end the program with their
// own status, after the terminal is put back.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A signal that ends the process still puts the terminal back first, and
// then ends it as the signal would have; the shared terminal never has
// O_NONBLOCK set, not even while the run reads it.
TEST_F(TerminalRun, AFatalSignalLeavesTheTerminalAsItWas) {
    const int fatal[] = {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE,  SIGILL,  SIGUSR1, SIGUSR2,
                         SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS, SIGTRAP, SIGRTMIN, SIGRTMAX};
    for (int signal_number : fatal) {
        SCOPED_TRACE(strsignal(signal_number));
        start();
        ASSERT_TRUE(wait_for_raw()) << "the run never took its terminal";
        EXPECT_EQ(fcntl(slave_, F_GETFL) & O_NONBLOCK, 0) << "O_NONBLOCK set on the shared terminal";
        kill(child_, signal_number);
        const int raw = wait_for_end();
        const bool caught_by_sanitizer = kSanitized && WIFEXITED(raw) && WEXITSTATUS(raw) == 86;
        if (!caught_by_sanitizer) {
            ASSERT_TRUE(WIFSIGNALED(raw)) << "status " << raw;
            EXPECT_EQ(WTERMSIG(raw), signal_number);
        }
        expect_terminal_as_before();
    }
}

// SIGPIPE is ignored, so that a reader leaving shows as a write error: sent
// on its own, it ends nothing.  Alt and a key gives no command; a
// sequence the read buffer's end cuts in two is still one key.
TEST_F(TerminalRun, KeysThatAreNotCommandsEndNothing) {
    start();
    ASSERT_TRUE(wait_for_file("pvt.dat")) << "no record came";
    kill(child_, SIGPIPE);
    type("\x1bh\x1bi\x1b[");  // Alt+H, Alt+I, Alt+[
    type(std::string(63, 'x') + "\x1b[A");  // Up, across the 64-byte read
    ASSERT_TRUE(wait_for_file("VEL_0.DAT")) << "Up across the read buffer's end wrote no histogram";
    type("h");
    ASSERT_TRUE(wait_for_file("VEL_1.DAT")) << "the run did not go on to the next key";
    type("\x1b");
    const int raw = wait_for_end();
    ASSERT_TRUE(WIFEXITED(raw)) << "status " << raw;
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_FALSE(fs::exists("VEL_2.DAT")) << "Alt+H was taken as H";
    expect_terminal_as_before();
}

}  // namespace
}  // namespace particulas
