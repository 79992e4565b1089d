// A headless run on a terminal of its own (a pseudo-terminal): the keys typed
// there drive it, and however it ends the terminal is left as it was found.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <pty.h>
#include <vector>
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

// Until the terminal on `fd` is in a run's raw mode, for at most 10 s.
bool raw_within_seconds(int fd) {
    for (int tries = 0; tries < 2000; ++tries) {
        termios now{};
        if (tcgetattr(fd, &now) == 0 && !(now.c_lflag & ICANON)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void expect_terminal_as(int fd, const termios& before) {
    termios after{};
    ASSERT_EQ(tcgetattr(fd, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_EQ(after.c_cc[VSUSP], before.c_cc[VSUSP]);
    EXPECT_EQ(after.c_cc[VQUIT], before.c_cc[VQUIT]);
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
}

// Keys typed on the terminal whose master side is `master`.
void type_into(int master, const std::string& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// A headless run on a pseudo-terminal that is its controlling terminal.
class TerminalRun : public testing::InScratchFolder {
protected:
    void TearDown() override {
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
        testing::InScratchFolder::TearDown();
    }
    void start(std::vector<const char*> args = {"--headless", "--seed", "4"}) {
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
            args.insert(args.begin(), PARTICULAS_BINARY);
            args.push_back(nullptr);
            execv(PARTICULAS_BINARY, const_cast<char* const*>(args.data()));
            _exit(127);
        }
    }
    // Until the run has put its terminal into raw mode.
    bool wait_for_raw() { return raw_within_seconds(slave_); }
    void type(const std::string& bytes) { type_into(master_, bytes); }
    // The child's status once it ends; ended for good (SIGKILL) after
    // `seconds`, so that a run that never ends fails instead of hanging.
    int wait_for_end(double seconds = 60) {
        int raw = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (waitpid(child_, &raw, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ADD_FAILURE() << "the run did not end within " << seconds << " s";
                kill(child_, SIGKILL);
                waitpid(child_, &raw, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return raw;
    }
    void expect_terminal_as_before() { expect_terminal_as(slave_, before_); }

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

// Heat and cool typed on the terminal (> and ,) act on the gas as events:
// the record of a run that set nothing turns to version 2 in place and
// holds them with their passes, and its replay writes the same bytes.
TEST_F(TerminalRun, HeatAndCoolTypedAreRecordedAndReplayed) {
    start({"--headless", "--seed", "4", "--record", "rec.txt", "--table", "gas.csv"});
    ASSERT_TRUE(wait_for_file("pvt.dat")) << "no record came";
    type(">");
    type(",");
    type(".");
    type("h");
    ASSERT_TRUE(wait_for_file("VEL_0.DAT")) << "the run did not go on to the next key";
    type("\x1b");
    const int raw = wait_for_end();
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "status " << raw;
    expect_terminal_as_before();

    const std::string record = testing::read_file("rec.txt");
    EXPECT_EQ(record.rfind("particulas record 2\r\nseed 4\r\n", 0), 0u) << record;
    std::size_t heats = 0, cools = 0;
    for (std::size_t at = 0; (at = record.find("\nheat ", at)) != std::string::npos; ++at) ++heats;
    for (std::size_t at = 0; (at = record.find("\ncool ", at)) != std::string::npos; ++at) ++cools;
    EXPECT_EQ(heats, 2u) << record;
    EXPECT_EQ(cools, 1u) << record;
    for (const char* code : {" 62\r", " 44\r", " 46\r"}) {
        EXPECT_EQ(record.find(code), std::string::npos) << "> , or . entered the key buffer: " << record;
    }

    fs::create_directory("again");
    const std::string again = "cd again && '" PARTICULAS_BINARY "' --headless --replay ../rec.txt --record rec.txt "
                              "--table gas.csv </dev/null";
    ASSERT_EQ(std::system(again.c_str()), 0);
    for (const char* name : {"pressao.dat", "pvt.dat", "VEL_0.DAT", "gas.csv", "rec.txt"}) {
        EXPECT_EQ(testing::read_file(fs::path("again") / name), testing::read_file(name)) << name;
    }
}

// A replay takes its keys from its record alone: H and ESC typed on its
// terminal change nothing, and it ends where its record ends.
TEST_F(TerminalRun, KeysTypedDuringAReplayChangeNothing) {
    fs::create_directory("first");
    const std::string first = "cd first && '" PARTICULAS_BINARY "' --headless --seed 4 --sweeps 300000 "
                              "--key 2:H --record rec.txt </dev/null";
    ASSERT_EQ(std::system(first.c_str()), 0);
    start({"--headless", "--replay", "first/rec.txt"});
    ASSERT_TRUE(wait_for_file("pvt.dat")) << "no record came";
    type("h>I<\x1b");
    const int raw = wait_for_end();
    ASSERT_TRUE(WIFEXITED(raw)) << "status " << raw;
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_FALSE(fs::exists("VEL_1.DAT")) << "h typed during the replay wrote a histogram";
    for (const char* name : {"pressao.dat", "pvt.dat", "VEL_0.DAT"}) {
        EXPECT_EQ(testing::read_file(name), testing::read_file(fs::path("first") / name)) << name;
    }
    expect_terminal_as_before();
}

// Processor time of the child so far, in clock ticks.
long cpu_ticks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which may hold spaces: state is the 3rd.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int n = 3; fields >> field; ++n) {
        if (n == 14) utime = std::stol(field);
        if (n == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

std::uintmax_t size_of(const char* name) {
    std::error_code ec;
    const auto size = fs::file_size(name, ec);
    return ec ? 0 : size;
}

// Space pauses a flat-out run: no pass runs and the process sleeps; Space
// resumes it; an ESC typed while paused ends the run at once.
TEST_F(TerminalRun, SpacePausesAndResumesAndEscStillEnds) {
    start({"--headless", "--seed", "4"});
    ASSERT_TRUE(wait_for_file("pvt.dat")) << "no record came";
    type(" ");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto paused_at = size_of("pvt.dat");
    const long ticks = cpu_ticks(child_);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(size_of("pvt.dat"), paused_at) << "passes ran while paused";
    // A spin would take the whole second; a sleep next to nothing.
    EXPECT_LT(cpu_ticks(child_) - ticks, sysconf(_SC_CLK_TCK) / 4) << "the pause spins";
    type(" ");
    bool resumed = false;
    for (int tries = 0; tries < 2000 && !resumed; ++tries) {
        resumed = size_of("pvt.dat") > paused_at;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(resumed) << "Space did not resume the run";
    type(" ");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    type("\x1b");
    const int raw = wait_for_end();
    ASSERT_TRUE(WIFEXITED(raw)) << "status " << raw;
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    expect_terminal_as_before();
}

// + and - step the pace: a run of 4000 sweeps at 2000 a second would end
// after 2 s; six - bring it to 20 a second, where it is still running long
// after; seven + take it to flat out, and it ends at once.
TEST_F(TerminalRun, PlusAndMinusStepThePace) {
    start({"--headless", "--seed", "4", "--pace", "2000", "--sweeps", "4000"});
    ASSERT_TRUE(wait_for_raw()) << "the run never took its terminal";
    type("------");
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    EXPECT_EQ(waitpid(child_, nullptr, WNOHANG), 0) << "the run ended at its old pace";
    type("+++++++");
    // Flat out, the rest of the 4000 sweeps takes well under a second; at
    // 20 a second it would take over three minutes.
    const int raw = wait_for_end(20);
    ASSERT_TRUE(WIFEXITED(raw)) << "status " << raw;
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    // The keys never reached the simulation, which ran its 4000 passes.
    EXPECT_EQ(std::count(std::istreambuf_iterator<char>(std::ifstream("pvt.dat").rdbuf()),
                         std::istreambuf_iterator<char>(), '\n'), 20);
    expect_terminal_as_before();
}

// A run under job control, as an interactive shell runs it: the "shell" is a
// process of the test's, the leader of a session whose controlling terminal
// is a pseudo-terminal; the run is its job, in a process group of its own
// that the shell puts in the terminal's foreground, stops (as Ctrl+Z
// would), sends to the background or brings back to the foreground.  It
// takes the terminal back without setting its mode, as some shells do, so
// that what the run leaves shows.  The test drives the shell one command at
// a time and reads its answer.
class JobControl : public testing::InScratchFolder {
protected:
    void TearDown() override {
        if (to_shell_ >= 0) close(to_shell_);  // the shell ends its job and itself
        if (from_shell_ >= 0) close(from_shell_);
        if (shell_ > 0) waitpid(shell_, nullptr, 0);
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
        testing::InScratchFolder::TearDown();
    }
    void start(std::vector<const char*> args) {
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        ASSERT_EQ(tcgetattr(slave_, &before_), 0);
        int commands[2], answers[2];
        ASSERT_EQ(pipe(commands), 0);
        ASSERT_EQ(pipe(answers), 0);
        shell_ = fork();
        ASSERT_GE(shell_, 0);
        if (shell_ == 0) {
            close(commands[1]);
            close(answers[0]);
            close(master_);
            args.insert(args.begin(), PARTICULAS_BINARY);
            args.push_back(nullptr);
            _exit(run_shell(commands[0], answers[1], args));
        }
        close(commands[0]);
        close(answers[1]);
        to_shell_ = commands[1];
        from_shell_ = answers[0];
        const std::string started = answer();
        ASSERT_EQ(started.rfind("started ", 0), 0u) << started;
        job_ = std::stoi(started.substr(8));
    }
    // Sends the shell one command and returns its answer ("" if none came
    // within 30 s).
    std::string ask(char command) {
        EXPECT_EQ(write(to_shell_, &command, 1), 1);
        return answer();
    }
    std::string answer() {
        std::string line;
        for (char c = 0; c != '\n';) {
            pollfd ready{from_shell_, POLLIN, 0};
            if (poll(&ready, 1, 30000) <= 0 || read(from_shell_, &c, 1) != 1) return line + "(no answer)";
            if (c != '\n') line += c;
        }
        return line;
    }
    bool raw_within_seconds() { return particulas::raw_within_seconds(slave_); }
    void expect_terminal_as_before() { expect_terminal_as(slave_, before_); }
    void type(const std::string& bytes) { type_into(master_, bytes); }

    int master_ = -1, slave_ = -1;
    pid_t job_ = -1;
    termios before_{};

private:
    // The shell: z stops the job and takes the terminal back, b continues it
    // in the background, f in the foreground, e turns the terminal's echo
    // off (as a program run meanwhile in the foreground would), t sends the
    // job SIGTERM, w waits for it to end or stop (20 s at most).  Each is
    // answered in one line.
    int run_shell(int commands, int answers, std::vector<const char*>& argv) {
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        // A shell takes the terminal back from the background.
        signal(SIGTTOU, SIG_IGN);
        termios mine{};
        tcgetattr(slave_, &mine);
        const pid_t job = fork();
        if (job == 0) {
            setpgid(0, 0);
            tcsetpgrp(slave_, getpgrp());
            signal(SIGTTOU, SIG_DFL);
            dup2(slave_, STDIN_FILENO);
            close(slave_);
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            execv(PARTICULAS_BINARY, const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        setpgid(job, job);
        auto say = [answers](const std::string& text) {
            const std::string line = text + "\n";
            return write(answers, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        };
        auto take_terminal = [&] { tcsetpgrp(slave_, getpgrp()); };
        // What became of the job: "running", "stopped", "exited N", "killed by N".
        auto wait_for_job = [&](int tries) {
            for (int n = 0; n < tries; ++n) {
                int raw = 0;
                if (waitpid(job, &raw, WNOHANG | WUNTRACED) == job) {
                    if (WIFSTOPPED(raw)) return std::string("stopped");
                    if (WIFEXITED(raw)) return "exited " + std::to_string(WEXITSTATUS(raw));
                    return "killed by " + std::to_string(WTERMSIG(raw));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return std::string("running");
        };
        say("started " + std::to_string(job));
        for (char command = 0; read(commands, &command, 1) == 1;) {
            if (command == 'z') {
                kill(-job, SIGTSTP);
                const std::string became = wait_for_job(4000);
                take_terminal();
                say(became);
            } else if (command == 'b') {
                kill(-job, SIGCONT);
                say("continued");
            } else if (command == 'f') {
                tcsetpgrp(slave_, job);
                kill(-job, SIGCONT);
                say("continued");
            } else if (command == 'e') {
                termios quiet = mine;
                quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
                tcsetattr(slave_, TCSANOW, &quiet);
                say("set");
            } else if (command == 't') {
                kill(-job, SIGTERM);
                say("sent");
            } else if (command == 'w') {
                const std::string became = wait_for_job(4000);
                if (became != "running") take_terminal();
                say(became);
            }
        }
        kill(-job, SIGKILL);
        kill(-job, SIGCONT);
        waitpid(job, nullptr, 0);
        return 0;
    }

    pid_t shell_ = -1;
    int to_shell_ = -1, from_shell_ = -1;
};

// Fault: a run stopped and continued in the background wrote every file and
// then stopped again for good at its exit, in the tcsetattr() that put the
// terminal back (SIGTTOU, as for any process that sets the terminal from the
// background): `wait` in a script hung.  Stopped, the run puts its terminal
// back itself; in the background it leaves it to the shell and whatever
// runs in the foreground, and neither stops to read the keys typed there
// nor spins while they wait to be read (paced, it waits between passes).
TEST_F(JobControl, ARunInTheBackgroundEndsAndLeavesTheTerminalToTheShell) {
    start({"--headless", "--seed", "4", "--pace", "2000"});
    ASSERT_TRUE(raw_within_seconds()) << "the run never took its terminal";
    ASSERT_EQ(ask('z'), "stopped");
    expect_terminal_as_before();
    ASSERT_EQ(ask('b'), "continued");
    ASSERT_EQ(ask('e'), "set");
    const auto lines = [] {
        return std::count(std::istreambuf_iterator<char>(std::ifstream("pvt.dat").rdbuf()),
                          std::istreambuf_iterator<char>(), '\n');
    };
    const auto then = lines();
    type("ls\n");
    bool goes_on = false;
    for (int tries = 0; tries < 2000 && !goes_on; ++tries) {
        goes_on = lines() > then + 5;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(goes_on) << "the run in the background went no further";
    // 2000 sweeps a second take a few percent of a processor; a spin, all.
    const long ticks = cpu_ticks(job_);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_LT(cpu_ticks(job_) - ticks, sysconf(_SC_CLK_TCK) / 4) << "the wait spins on the shell's keys";
    ASSERT_EQ(ask('t'), "sent");
    EXPECT_EQ(ask('w'), "exited 0");
    termios after{};
    ASSERT_EQ(tcgetattr(slave_, &after), 0);
    EXPECT_EQ(after.c_lflag, before_.c_lflag & ~static_cast<tcflag_t>(ECHO)) << "the run set the terminal from the background";
}

// Fault: after Ctrl+Z and `fg` the run never took its terminal into raw
// mode again: keys echoed, and came only after Enter.  A run brought back
// to the foreground takes it again, reads its keys at once, and at its end
// leaves the terminal as it found it.
TEST_F(JobControl, ARunBroughtBackToTheForegroundTakesItsTerminalAgain) {
    start({"--headless", "--seed", "4"});
    ASSERT_TRUE(raw_within_seconds()) << "the run never took its terminal";
    ASSERT_EQ(ask('z'), "stopped");
    expect_terminal_as_before();
    ASSERT_EQ(ask('f'), "continued");
    EXPECT_TRUE(raw_within_seconds()) << "the run in the foreground again left its terminal as the shell had it";
    type("h");  // no Enter
    ASSERT_TRUE(wait_for_file("VEL_0.DAT")) << "h typed after fg wrote no histogram";
    type("\x1b");
    EXPECT_EQ(ask('w'), "exited 0");
    expect_terminal_as_before();
}

// A headless run whose standard error is its terminal: a status line redrawn
// in place while it runs, a summary at its end; --quiet, neither.
class TerminalStatus : public testing::InScratchFolder {
protected:
    // Runs the program with `args` on a terminal of its own (standard
    // input and error), and returns all it wrote there and the seconds it
    // took.
    // `typing`, when given, sees what came so far after each read and may
    // type on the terminal (its master side).
    std::string run_on_terminal(const std::vector<const char*>& args, double* seconds = nullptr,
                                unsigned short columns = 100,
                                const std::function<void(const std::string& said, int master)>& typing = {}) {
        int master = -1, slave = -1;
        winsize size{};
        size.ws_col = columns;
        size.ws_row = 30;
        EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
        const auto started = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
            dup2(slave, STDIN_FILENO);
            dup2(slave, STDERR_FILENO);
            close(master);
            std::vector<const char*> argv = {PARTICULAS_BINARY};
            argv.insert(argv.end(), args.begin(), args.end());
            argv.push_back(nullptr);
            execv(PARTICULAS_BINARY, const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        close(slave);
        std::string said;
        // Until the run ends and its terminal has nothing more to say.
        for (;;) {
            pollfd ready{master, POLLIN, 0};
            if (poll(&ready, 1, 10000) <= 0) break;
            char buffer[4096];
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got <= 0) break;  // EIO: the last of the run's ends closed
            said.append(buffer, static_cast<std::size_t>(got));
            if (typing) typing(said, master);
        }
        int raw = 0;
        EXPECT_EQ(waitpid(child, &raw, 0), child);
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "status " << raw << "\n" << said;
        if (seconds != nullptr) {
            *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        }
        close(master);
        return said;
    }
};

TEST_F(TerminalStatus, AStatusLineWhileItRunsAndASummaryAtTheEnd) {
    // Long enough for the line to be shown again after the first
    // measurement, at a tenth of a second, on the fastest machine.
    double seconds = 0;
    const std::string said = run_on_terminal({"--headless", "--seed", "5", "--sweeps", "200000"}, &seconds);
    // The terminal writes each line end as CR LF.
    const std::size_t summary = said.find("particulas: 200000 passes (ended by --sweeps), 1000 measurements\r\n");
    ASSERT_NE(summary, std::string::npos) << said;
    const std::string status = said.substr(0, summary);
    const std::string end = said.substr(summary);
    EXPECT_NE(end.find("\r\n  P.V/T  mean "), std::string::npos) << end;
    EXPECT_NE(end.find(", standard deviation "), std::string::npos) << end;
    EXPECT_NE(end.find("\r\n  seed   5\r\n"), std::string::npos) << end;
    EXPECT_NE(end.find("\r\n  files  pressao.dat pvt.dat\r\n"), std::string::npos) << end;

    // Each showing is a carriage return, the line and an erase to its end;
    // the line is cleared before the summary.  Never more than 10 a second
    // (the run may be slow on a loaded machine, and show fewer).
    const auto showings = std::count(status.begin(), status.end(), '\r');
    ASSERT_GE(showings, 2) << status;
    EXPECT_LE(showings, 10 * seconds + 2) << showings << " showings in " << seconds << " s";
    EXPECT_EQ(status.rfind("\r\x1b[K"), status.size() - 4) << "the status line was not cleared";
    EXPECT_EQ(status.find('\n'), std::string::npos) << "the status line moved down";
    EXPECT_NE(status.find("\rpass 1/200000 ["), std::string::npos) << status;
    EXPECT_NE(status.find("\rpass 1/200000 [..............................] 0%  Ly 300  first measurement at pass 200"),
              std::string::npos) << status;
    EXPECT_NE(status.find("%  Ly "), std::string::npos) << status;
    EXPECT_NE(status.find("  P "), std::string::npos) << "no measurement was shown: " << status;
    for (std::size_t at = status.find('\r'); at != std::string::npos;) {
        const std::size_t next = status.find('\r', at + 1);
        const std::string line = status.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        EXPECT_LT(line.size(), 100u + 3) << "wider than the terminal: " << line;
        at = next;
    }
}

// Fault: on a terminal narrower than 20 columns each showing was 19
// characters wide, wrapped, and left a new line.  Every showing fits, and a
// terminal of one column shows none.
TEST_F(TerminalStatus, ANarrowTerminalKeepsTheLineInPlace) {
    for (const unsigned short columns : {1, 5, 19}) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        // Each run in a folder of its own: a second run in one would say
        // that it empties the first one's files, a line of its own.
        std::filesystem::create_directory(std::to_string(columns));
        std::filesystem::current_path(std::to_string(columns));
        const std::string said = run_on_terminal({"--headless", "--seed", "5", "--sweeps", "200000"}, nullptr, columns);
        std::filesystem::current_path("..");
        const std::size_t summary = said.find("particulas: 200000 passes");
        ASSERT_NE(summary, std::string::npos) << said;
        const std::string status = said.substr(0, summary);
        EXPECT_EQ(status.find('\n'), std::string::npos) << "the status line moved down";
        std::size_t showings = 0;
        for (std::size_t at = status.find('\r'); at != std::string::npos; at = status.find('\r', at + 1)) {
            const std::size_t end = status.find("\x1b[K", at);
            ASSERT_NE(end, std::string::npos) << status;
            EXPECT_LT(end - at - 1, columns) << "wider than the terminal: " << status.substr(at + 1, end - at - 1);
            if (end > at + 1) ++showings;
        }
        if (columns == 1) {
            EXPECT_EQ(showings, 0u) << status;
        } else {
            EXPECT_GE(showings, 2u) << status;
        }
    }
}

// Space pauses the run: no pass comes to redraw the line, which says
// "paused" at once, right after the pass, and stays so until ESC.
TEST_F(TerminalStatus, APauseShowsAtOnce) {
    bool space = false, esc = false;
    const std::string said = run_on_terminal({"--headless", "--seed", "5", "--sweeps", "100000000"}, nullptr, 100,
                                             [&](const std::string& so_far, int master) {
                                                 if (!space && so_far.find("P.V/T") != std::string::npos) {
                                                     type_into(master, " ");
                                                     space = true;
                                                 } else if (space && !esc && so_far.find(" paused") != std::string::npos) {
                                                     type_into(master, "\x1b");
                                                     esc = true;
                                                 }
                                             });
    ASSERT_TRUE(esc) << said;
    const std::size_t paused = said.find(" paused");
    const std::size_t start = said.rfind('\r', paused);
    ASSERT_NE(start, std::string::npos);
    const std::string line = said.substr(start + 1, said.find("\x1b[K", start) - start - 1);
    EXPECT_EQ(line.rfind("pass ", 0), 0u) << line;
    EXPECT_NE(line.find("/100000000 paused ["), std::string::npos) << line;
    EXPECT_NE(line.find("%  Ly "), std::string::npos) << line;
    EXPECT_NE(said.find("(ended by ESC)"), std::string::npos) << said;
}

TEST_F(TerminalStatus, QuietSaysNothing) {
    EXPECT_EQ(run_on_terminal({"--headless", "--seed", "5", "--sweeps", "2000", "--quiet"}), "");
    const std::string pvt = testing::read_file("pvt.dat");
    EXPECT_EQ(std::count(pvt.begin(), pvt.end(), '\n'), 10) << "the run went as without --quiet";
}

}  // namespace
}  // namespace particulas
