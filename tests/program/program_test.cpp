// The program as users run it: headless runs in a scratch folder, checked
// by the files they leave and the status they end with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/program_fixture.h"

namespace particulas {
namespace {

namespace fs = std::filesystem;
using testing::crlf_lines;
using testing::Outcome;
using testing::Program;
using testing::read_file;

TEST_F(Program, AScriptedRunWritesItsFilesTheSameEveryTime) {
    const std::string args = "--headless --seed 42 --sweeps 20000 --key 1:H --key 300:I --key 5000:h";
    Outcome first = run(args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    const std::string files[] = {"pressao.dat", "pvt.dat", "VEL_0.DAT", "VEL_1.DAT"};
    std::vector<std::string> contents;
    for (const auto& name : files) contents.push_back(read_file(name));
    EXPECT_EQ(crlf_lines(contents[0]), 100);
    EXPECT_EQ(crlf_lines(contents[1]), 100);
    EXPECT_EQ(crlf_lines(contents[2]), 200);
    EXPECT_EQ(crlf_lines(contents[3]), 200);
    EXPECT_EQ(contents[0].rfind("1 ; ", 0), 0u);
    EXPECT_NE(contents[0].find("\r\n100 ; "), std::string::npos);
    EXPECT_FALSE(fs::exists("VEL_2.DAT"));

    ASSERT_EQ(run(args).status, 0);
    for (std::size_t n = 0; n < contents.size(); ++n) {
        EXPECT_EQ(read_file(files[n]), contents[n]) << files[n] << " differs between two runs";
    }
}

// The ideal gas law in the program's units: P.V/T is the number of
// particles.  The mean over a long run tests the whole measurement path.
TEST_F(Program, PvtAveragesToTheNumberOfParticles) {
    ASSERT_EQ(run("--headless --seed 7 --sweeps 200000").status, 0);
    std::ifstream pvt("pvt.dat");
    double sum = 0;
    int lines = 0;
    for (double value; pvt >> value;) {
        sum += value;
        ++lines;
    }
    ASSERT_EQ(lines, 1000);
    EXPECT_NEAR(sum / lines, 1000, 20);
}

// Peak resident memory of a running process in kB; -1 once it has ended.
long peak_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// The peak of `pid` once pvt.dat holds `records` lines; -1 if it ended first.
long peak_after_records(pid_t pid, long records) {
    for (;;) {
        const std::string pvt = read_file("pvt.dat");
        const long peak = peak_kb(pid);
        if (peak < 0 || std::count(pvt.begin(), pvt.end(), '\n') >= records) return peak;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// 400000 sweeps through a histogram and a reversal: one record per 200
// sweeps in each file, numbered in order, and the memory of the running
// program as flat at the halfway mark as it was after 20 records.
TEST_F(Program, ALongRunKeepsOneRecordPer200SweepsInFlatMemory) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int err = open(".err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0 || dup2(err, STDERR_FILENO) < 0) _exit(126);
        execl(PARTICULAS_BINARY, PARTICULAS_BINARY, "--headless", "--seed", "9", "--sweeps", "400000", "--key",
              "120:H", "--key", "150:I", static_cast<char*>(nullptr));
        _exit(127);
    }
    const long early_kb = peak_after_records(child, 20);
    const long late_kb = peak_after_records(child, 1000);
    int raw = 0;
    ASSERT_EQ(waitpid(child, &raw, 0), child);
    ASSERT_TRUE(WIFEXITED(raw));
    ASSERT_EQ(WEXITSTATUS(raw), 0) << read_file(".err");
    EXPECT_EQ(read_file(".err"), "");
    fs::remove(".err");

    ASSERT_GT(early_kb, 0) << "the run ended before 20 records";
    ASSERT_GT(late_kb, 0) << "the run ended before its memory could be read at the halfway mark";
    EXPECT_LE(late_kb, early_kb + 128) << "the peak grew from " << early_kb << " kB to " << late_kb << " kB";

    const std::string pressures = read_file("pressao.dat");
    ASSERT_EQ(crlf_lines(pressures), 2000);
    EXPECT_EQ(crlf_lines(read_file("pvt.dat")), 2000);
    EXPECT_EQ(crlf_lines(read_file("VEL_0.DAT")), 200);
    EXPECT_FALSE(fs::exists("VEL_1.DAT"));
    std::istringstream lines(pressures);
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        ASSERT_EQ(line.rfind(std::to_string(n) + " ; ", 0), 0u) << "line " << n << ": " << line;
    }
}

TEST_F(Program, ARunEndingBeforeTheFirstMeasurementLeavesEmptyFiles) {
    ASSERT_EQ(run("--headless --sweeps 199").status, 0);
    EXPECT_EQ(fs::file_size("pressao.dat"), 0u);
    EXPECT_EQ(fs::file_size("pvt.dat"), 0u);
}

TEST_F(Program, BadCommandLinesAreRefusedBeforeAnyFileIsMade) {
    const char* bad[] = {
        "--seed 70000", "--seed abc", "--seed -1", "--seed", "--sweeps -5", "--sweeps 0",
        "--sweeps 1x", "--key 5:NOPE", "--key 0:H", "--key H", "--key 3:", "--pace 0",
        "--pace fast", "--pace 1e-300", "--pace 2e6", "--frobnicate", "extra", "--headless=yes", "--screenshot",
        "--screenshot-window", "--screenshot-window=", "-- --sweeps 5",
    };
    for (const char* args : bad) {
        Outcome o = run(std::string("--headless ") + args);
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_NE(o.err.find("--help"), std::string::npos) << args << ": " << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 2) << o.err;
        EXPECT_TRUE(data_files().empty()) << args;
    }
}

// An argument that is no option is named as one, wherever it stands.
TEST_F(Program, AStrayArgumentIsNamedAsOne) {
    for (const char* args : {"--headless --sweeps 5 run1", "--headless -- run1", "run1 --headless --sweeps 5"}) {
        Outcome o = run(args);
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_EQ(o.err, "particulas: unexpected argument 'run1'\nTry 'particulas --help' for more information.\n")
            << args;
        EXPECT_TRUE(data_files().empty()) << args;
    }
    EXPECT_EQ(run("--headless --sweeps 5 --").status, 0) << "-- ends the options, and nothing follows it";
}

TEST_F(Program, HelpAndVersion) {
    Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"--headless", "--seed", "--sweeps", "--key", "--pace", "--screenshot", "--screenshot-window"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    Outcome version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("particulas ", 0), 0u);
    EXPECT_TRUE(data_files().empty());
}

// A data file that cannot be written is named once, with the system's
// reason; the run goes on, and the other files come out as in a sound run.
TEST_F(Program, AnUnwritableDataFileIsNamedAndTheRunGoesOn) {
    const std::string args = "--headless --seed 3 --sweeps 1000 --key 10:H";
    ASSERT_EQ(run(args).status, 0);
    std::map<std::string, std::string> sound;
    for (const char* name : {"pressao.dat", "pvt.dat", "VEL_0.DAT"}) sound[name] = read_file(name);
    EXPECT_EQ(crlf_lines(sound["pressao.dat"]), 5);
    EXPECT_EQ(crlf_lines(sound["pvt.dat"]), 5);
    EXPECT_EQ(crlf_lines(sound["VEL_0.DAT"]), 200);

    struct Case {
        const char* what;
        const char* broken;
        int error;
        void (*make)();
    };
    const Case cases[] = {
        {"a folder in the way", "pressao.dat", EISDIR, [] { fs::create_directory("pressao.dat"); }},
        // Opens, then fails at the first write that reaches it.
        {"a full disk", "pvt.dat", ENOSPC, [] { fs::create_symlink("/dev/full", "pvt.dat"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, text] : sound) fs::remove(name);
        c.make();
        Outcome o = run(args);
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find(std::string(c.broken) + ": " + std::strerror(c.error)), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        for (const auto& [name, text] : sound) {
            if (name == c.broken) continue;
            EXPECT_EQ(read_file(name), text) << name << " differs from a sound run";
        }
        fs::remove(c.broken);
    }
}

TEST_F(Program, AnUnwritableScreenshotIsNamedOnceAndTheDataFilesAreKept) {
    for (const char* option : {"--screenshot", "--screenshot-window"}) {
        SCOPED_TRACE(option);
        Outcome o = run(std::string("--headless --seed 3 --sweeps 400 ") + option + " no/such/folder/shot.png");
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err,
                  "particulas: cannot write the screenshot: no/such/folder/shot.png: No such file or directory\n");
        EXPECT_EQ(crlf_lines(read_file("pvt.dat")), 2);
        EXPECT_EQ(crlf_lines(read_file("pressao.dat")), 2);
        // The next run starts in a folder without an earlier run's records,
        // which it would name.
        fs::remove("pvt.dat");
        fs::remove("pressao.dat");
    }
}

// Width and height from a PNG file's header; 0 x 0 when it is none.
std::pair<unsigned, unsigned> png_size(const std::string& file) {
    const std::string bytes = read_file(file);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) return {0, 0};
    auto word = [&bytes](std::size_t at) {
        unsigned value = 0;
        for (std::size_t n = 0; n < 4; ++n) value = value << 8 | static_cast<unsigned char>(bytes[at + n]);
        return value;
    };
    return {word(16), word(20)};
}

// The picture alone, and the picture with the panel, headless: neither
// changes a byte of the data files.
TEST_F(Program, TheWindowScreenshotHoldsThePanelAndChangesNoDataFile) {
    const std::string args = "--headless --seed 42 --sweeps 1000 --key 1:H --key 300:I --key 700:h";
    const char* names[] = {"pressao.dat", "pvt.dat", "VEL_0.DAT", "VEL_1.DAT"};
    ASSERT_EQ(run(args).status, 0);
    std::map<std::string, std::string> plain;
    for (const char* name : names) plain[name] = read_file(name);

    Outcome o = run(args + " --screenshot picture.png --screenshot-window window.png");
    ASSERT_EQ(o.status, 0) << o.err;
    // Only that the data files and the histograms of the run before are
    // there, to be emptied and replaced.
    EXPECT_EQ(o.err.rfind("particulas: this folder held pressao.dat and pvt.dat of an earlier run", 0), 0u) << o.err;
    EXPECT_NE(o.err.find("\nparticulas: this folder holds 2 histograms of an earlier run"), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 2) << o.err;
    EXPECT_EQ(png_size("picture.png"), (std::pair<unsigned, unsigned>{640, 480}));
    EXPECT_EQ(png_size("window.png"), (std::pair<unsigned, unsigned>{960, 480}));
    for (const char* name : names) EXPECT_EQ(read_file(name), plain[name]) << name;
}

TEST_F(Program, AnUnwritableHistogramStillTakesItsNumber) {
    fs::create_directory("VEL_0.DAT");
    Outcome o = run("--headless --seed 3 --sweeps 10 --key 2:H --key 4:H");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("VEL_0.DAT"), std::string::npos) << o.err;
    EXPECT_EQ(crlf_lines(read_file("VEL_1.DAT")), 200);
}

// A signal ends the run as ESC does: both files complete and closed.
TEST_F(Program, SignalsEndTheRunWithTheFilesComplete) {
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        fs::remove("pressao.dat");
        fs::remove("pvt.dat");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            execl(PARTICULAS_BINARY, PARTICULAS_BINARY, "--headless", "--seed", "5", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Wait for a few records, then ask it to stop.
        for (int tries = 0; tries < 3000; ++tries) {
            std::error_code ec;
            if (fs::exists("pvt.dat") && fs::file_size("pvt.dat", ec) > 40) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        kill(child, signal_number);
        int raw = 0;
        ASSERT_EQ(waitpid(child, &raw, 0), child);
        ASSERT_TRUE(WIFEXITED(raw)) << "signal " << signal_number << " killed it";
        EXPECT_EQ(WEXITSTATUS(raw), 0);
        const int pressure_lines = crlf_lines(read_file("pressao.dat"));
        EXPECT_GT(pressure_lines, 2);
        EXPECT_EQ(pressure_lines, crlf_lines(read_file("pvt.dat"))) << "signal " << signal_number;
    }
}

// Whether `condition` comes true, looked at every 5 ms, `looks` times at
// most: so that a run that never does what it should fails a test instead
// of hanging the suite.  Not a measure of time: a test may only fail by it
// when the program is at fault.
bool eventually(const std::function<bool()>& condition, int looks = 4000) {
    for (int look = 0; look < looks; ++look) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

// The state of process `pid` as /proc tells it ('S': asleep, as a wait
// is); 0 when it cannot be read.
char process_state(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t after_name = line.rfind(')');
    return after_name == std::string::npos || after_name + 2 >= line.size() ? 0 : line[after_name + 2];
}

// A paced run sleeps between passes, and a stop signal ends the sleep: the
// run ends at once, in the pass it was sleeping after, not when its next
// pass would have come.  At the slowest pace that is 1000 s after the
// first: waiting a small part of that for the run to end, the test can
// only see it end by the signal, and its record says where: 'end 1
// signal', one pass, where pacing to the end of --sweeps 2 would have
// written 'end 2 sweeps'.
TEST_F(Program, ASignalEndsAPacedRunAtOnce) {
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal_number));
        for (const char* name : {"pressao.dat", "pvt.dat", "VEL_0.DAT", "r.rec"}) fs::remove(name);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            execl(PARTICULAS_BINARY, PARTICULAS_BINARY, "--headless", "--seed", "5", "--pace", "0.001", "--sweeps",
                  "2", "--key", "1:H", "--record", "r.rec", static_cast<char*>(nullptr));
            _exit(127);
        }
        // The histogram of pass 1 whole, and the process asleep: the run is
        // past its first pass, and waiting for the second.
        const bool waiting = eventually(
            [&] { return crlf_lines(read_file("VEL_0.DAT")) == 200 && process_state(child) == 'S'; });
        kill(child, signal_number);
        // Two minutes at most, an eighth of the pace's wait.
        int raw = 0;
        const bool ended = eventually([&] { return waitpid(child, &raw, WNOHANG) == child; }, 24000);
        if (!ended) {
            kill(child, SIGKILL);
            waitpid(child, &raw, 0);
        }
        ASSERT_TRUE(waiting) << "the run never came to wait for its second pass";
        ASSERT_TRUE(ended) << "the run went on sleeping after the signal";
        ASSERT_TRUE(WIFEXITED(raw)) << "the signal killed it";
        EXPECT_EQ(WEXITSTATUS(raw), 0);
        const std::string record = read_file("r.rec");
        EXPECT_TRUE(record.ends_with("key 1 72\r\nend 1 signal\r\n")) << record;
        EXPECT_EQ(crlf_lines(read_file("pressao.dat")), 0);
        EXPECT_EQ(crlf_lines(read_file("VEL_0.DAT")), 200);
    }
}

// Fault: the stop signals were caught even when the program was started
// with them ignored: `nohup particulas ... & kill -HUP $!` ended the run
// (status 0, "end 442258 signal"), and SIGINT ended a script's background
// job, which the shell starts with SIGINT ignored.  A signal ignored from
// the start stays ignored; the others still end the run as ESC does.
TEST_F(Program, AStopSignalIgnoredFromTheStartStaysIgnored) {
    const auto pvt_lines = [] { return crlf_lines(read_file("pvt.dat")); };
    for (const int ignored : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(ignored));
        for (const char* name : {"pressao.dat", "pvt.dat", "r.rec"}) fs::remove(name);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(ignored, SIG_IGN);
            execl(PARTICULAS_BINARY, PARTICULAS_BINARY, "--headless", "--seed", "5", "--record", "r.rec",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        const bool started = eventually([&] { return pvt_lines() >= 3; });
        kill(child, ignored);
        const int lines_then = pvt_lines();
        const bool went_on = started && eventually([&] { return pvt_lines() >= lines_then + 3; });
        int raw = 0;
        const pid_t ended = waitpid(child, &raw, WNOHANG);
        if (ended == 0) {
            kill(child, SIGTERM);
            waitpid(child, &raw, 0);
        }
        EXPECT_TRUE(started) << "the run wrote nothing";
        EXPECT_TRUE(went_on) << "the ignored signal ended the run";
        EXPECT_EQ(ended, 0) << "the ignored signal ended the run";
        ASSERT_TRUE(WIFEXITED(raw)) << "SIGTERM killed it";
        EXPECT_EQ(WEXITSTATUS(raw), 0);
        EXPECT_EQ(crlf_lines(read_file("pressao.dat")), pvt_lines());
        const std::string record = read_file("r.rec");
        EXPECT_TRUE(record.ends_with(" signal\r\n")) << record;
    }
}

TEST_F(Program, WithoutADisplayItSaysSoAndEndsWith255) {
    Outcome o = run("--seed 1 --sweeps 5", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(o.status, 255);
    EXPECT_EQ(o.out, "\r\nBGI Error: Graphics not initialized (use 'initgraph')\r\n\r\n");
    EXPECT_NE(o.err.find("--headless"), std::string::npos) << o.err;
    EXPECT_TRUE(data_files().empty());
}

}  // namespace
}  // namespace particulas
