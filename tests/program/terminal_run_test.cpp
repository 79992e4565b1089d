// A headless run on a terminal of its own (a pseudo-terminal): the keys typed
// there drive it, and however it ends the terminal is left as it was found.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <csignal>
#include <filesystem>
#include <pty.h>
#include <sys/ioctl.h>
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

class TerminalRun : public testing::InScratchFolder {};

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

        int master = -1, slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        termios before{};
        ASSERT_EQ(tcgetattr(slave, &before), 0);

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The terminal is the child's own: it is the foreground.
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
            dup2(slave, STDIN_FILENO);
            close(master);
            execl(PARTICULAS_BINARY, PARTICULAS_BINARY, "--headless", "--seed", "4", static_cast<char*>(nullptr));
            _exit(127);
        }

        ASSERT_TRUE(wait_for_file("pvt.dat")) << "no record came";
        ASSERT_EQ(write(master, "h", 1), 1);
        ASSERT_TRUE(wait_for_file("VEL_0.DAT")) << "h typed on the terminal wrote no histogram";
        ASSERT_EQ(write(master, "\x1b[A", 3), 3);  // Up acts as H
        ASSERT_TRUE(wait_for_file("VEL_1.DAT")) << "Up wrote no histogram";

        if (ending.signal_number != 0) {
            kill(child, ending.signal_number);
        } else {
            const auto length = static_cast<ssize_t>(std::strlen(ending.typed));
            ASSERT_EQ(write(master, ending.typed, length), length);
        }
        int raw = 0;
        ASSERT_EQ(waitpid(child, &raw, 0), child);
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 0);

        termios after{};
        ASSERT_EQ(tcgetattr(slave, &after), 0);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
        EXPECT_EQ(after.c_cc[VSUSP], before.c_cc[VSUSP]);
        EXPECT_EQ(fcntl(slave, F_GETFL) & O_NONBLOCK, 0);
        close(master);
        close(slave);
    }
}

}  // namespace
}  // namespace particulas
