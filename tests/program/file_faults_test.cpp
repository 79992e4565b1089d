// The program's files when the system does not play along: a FIFO, a file
// size limit, a full file system, closed standard descriptors, a second run
// in the folder, a screenshot aimed at a data file, a file removed under the
// run.  Whatever happens, every file ends in a whole line, each failure is
// said once, and the status tells.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
using testing::read_file;

const std::string kArgs = "--headless --seed 42 --sweeps 20000 --key 1:H --key 300:I --key 5000:H";
const char* const kRunFiles[] = {"pressao.dat", "pvt.dat", "VEL_0.DAT", "VEL_1.DAT"};

using Files = std::map<std::string, std::string>;

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> all;
    for (std::string word; in >> word;) all.push_back(word);
    return all;
}

// The whole lines at the start of `text` that fit in `limit` bytes.
std::string whole_lines_within(const std::string& text, std::size_t limit) {
    const std::size_t end = text.rfind('\n', limit == 0 ? 0 : limit - 1);
    return limit == 0 || end == std::string::npos ? "" : text.substr(0, end + 1);
}

std::size_t lines_of(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

// The first `lines` lines of `text`.
std::string first_lines(const std::string& text, std::size_t lines) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < lines && at != std::string::npos; ++n) {
        at = text.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    return at == std::string::npos ? text : text.substr(0, at);
}

class FileFaults : public testing::Program {
protected:
    // A run a failed assertion left going is stopped, not left behind.
    void TearDown() override {
        for (const pid_t child : running_) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        testing::Program::TearDown();
    }

    // The files of a sound run of `args`, made in a folder of their own.
    Files sound_run(const std::string& args) {
        const fs::path sound = folder_.string() + ".sound";
        fs::create_directory(sound);
        const int status = std::system(("cd '" + sound.string() + "' && " + binary() + " " + args).c_str());
        EXPECT_EQ(status, 0) << "the sound run failed";
        Files files;
        for (const auto& entry : fs::directory_iterator(sound)) {
            files[entry.path().filename()] = read_file(entry.path());
        }
        fs::remove_all(sound);
        return files;
    }

    // Starts the program with `args` in the scratch folder, its stderr in a
    // file; `in_child` runs in the new process just before the program.
    pid_t spawn(const std::string& args, const std::function<void()>& in_child = {}) {
        std::vector<std::string> argv_words = words(args);
        std::vector<char*> argv{const_cast<char*>(PARTICULAS_BINARY)};
        for (std::string& word : argv_words) argv.push_back(word.data());
        argv.push_back(nullptr);
        const std::string err = err_path();
        const pid_t child = fork();
        if (child == 0) {
            const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(126);
            close(fd);
            if (in_child) in_child();
            execv(PARTICULAS_BINARY, argv.data());
            _exit(127);
        }
        if (child > 0) running_.push_back(child);
        return child;
    }
    Outcome finish(pid_t child) {
        int raw = 0;
        Outcome o;
        EXPECT_EQ(waitpid(child, &raw, 0), child);
        running_.erase(std::remove(running_.begin(), running_.end(), child), running_.end());
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        o.err = read_file(err_path());
        fs::remove(err_path());
        return o;
    }
    std::string err_path() const { return folder_.string() + ".spawned-err"; }
    std::string spawned_err() const { return read_file(err_path()); }

    // Until `condition` holds, for at most 20 s.
    static bool eventually(const std::function<bool()>& condition) {
        for (int tries = 0; tries < 4000; ++tries) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    static bool has_lines(const char* name, std::size_t lines) { return lines_of(read_file(name)) >= lines; }

private:
    std::vector<pid_t> running_;
};

// One line per file that failed, each naming its file; no other text.
void expect_one_message_each(const std::string& err, const std::vector<std::string>& failed) {
    EXPECT_EQ(lines_of(err), failed.size()) << err;
    for (const std::string& name : failed) {
        EXPECT_NE(err.find("particulas: cannot write " + name + ": "), std::string::npos) << name << ": " << err;
    }
}

// Fault: a FIFO pvt.dat without a reader held the start in open() for
// ever; with a reader that left, SIGPIPE killed the run (status 141) and
// pressao.dat stopped at 4 lines.
TEST_F(FileFaults, AFifoThatNobodyReadsIsNamedAndTheRunGoesOnWithoutIt) {
    const Files sound = sound_run(kArgs);
    ASSERT_EQ(mkfifo("pvt.dat", 0644), 0);
    // Bounded: the fault was a wait without end.
    Outcome o = run(kArgs, "timeout 20");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err,
              "particulas: cannot write pvt.dat: it is a FIFO that no process is reading; the run goes on without it\n");
    for (const char* name : {"pressao.dat", "VEL_0.DAT", "VEL_1.DAT"}) {
        EXPECT_EQ(read_file(name), sound.at(name)) << name;
    }
}

TEST_F(FileFaults, AFifoWhoseReaderLeavesIsAWriteFailure) {
    ASSERT_EQ(mkfifo("pvt.dat", 0644), 0);
    // Open before the run, so that the run finds a reader.
    const int reader = open("pvt.dat", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const pid_t child = spawn("--headless --seed 42");
    std::string got;
    ASSERT_TRUE(eventually([&] {
        char bytes[4096];
        const ssize_t n = read(reader, bytes, sizeof bytes);
        if (n > 0) got.append(bytes, static_cast<std::size_t>(n));
        return lines_of(got) >= 3;
    })) << "the reader got " << got.size() << " bytes";
    close(reader);  // the reader leaves
    const bool said = eventually([&] { return spawned_err().find("pvt.dat") != std::string::npos; });
    const std::size_t lines_then = lines_of(read_file("pressao.dat"));
    EXPECT_TRUE(eventually([&] { return has_lines("pressao.dat", lines_then + 3); })) << "the run stopped";
    kill(child, SIGTERM);
    const Outcome o = finish(child);
    ASSERT_TRUE(said) << "the run said nothing when the reader left";
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "particulas: cannot write pvt.dat: Broken pipe; the run goes on without it\n");

    // pressao.dat holds every measurement of the run, as a sound run has it.
    const std::string pressures = read_file("pressao.dat");
    const std::size_t lines = lines_of(pressures);
    EXPECT_EQ(crlf_lines(pressures), static_cast<int>(lines));
    EXPECT_GE(lines, lines_then + 3);
    const std::size_t compared = std::min<std::size_t>(lines, 500);
    const Files sound = sound_run("--headless --seed 42 --sweeps " + std::to_string(200 * compared));
    EXPECT_EQ(first_lines(pressures, compared), sound.at("pressao.dat"));
    EXPECT_EQ(got.substr(0, 10), sound.at("pvt.dat").substr(0, 10));
}

// A reader that stops reading holds the run, as any pipe holds its writer;
// a stop signal still ends it, with that file named and the others whole.
TEST_F(FileFaults, AStopSignalEndsAWaitForAFifoThatIsNoLongerRead) {
    ASSERT_EQ(mkfifo("pvt.dat", 0644), 0);
    const int reader = open("pvt.dat", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    fcntl(reader, F_SETPIPE_SZ, 4096);  // full after a few hundred records
    const pid_t child = spawn("--headless --seed 42");
    std::size_t lines = 0;
    const bool held = eventually([&] {
        const std::size_t before = lines_of(read_file("pressao.dat"));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        lines = lines_of(read_file("pressao.dat"));
        return lines > 3 && lines == before;
    });
    kill(child, SIGTERM);
    const Outcome o = finish(child);
    close(reader);
    ASSERT_TRUE(held) << "the run was never held by its reader";
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err,
              "particulas: cannot write pvt.dat: its reader stopped reading, and the run was stopped while it "
              "waited; the run goes on without it\n");
    const std::string pressures = read_file("pressao.dat");
    EXPECT_EQ(crlf_lines(pressures), static_cast<int>(lines_of(pressures)));
}

// Fault: at the size limit SIGXFSZ killed the run (status 153), leaving
// the file that met it ending in part of a record.
TEST_F(FileFaults, AFileSizeLimitLeavesEveryFileEndingInAWholeLine) {
    const Files sound = sound_run(kArgs);
    for (const rlim_t limit : {1500, 1000}) {
        SCOPED_TRACE("a limit of " + std::to_string(limit) + " bytes");
        for (const char* name : kRunFiles) fs::remove(name);
        const Outcome o = finish(spawn(kArgs, [limit] {
            const rlimit size{limit, limit};
            setrlimit(RLIMIT_FSIZE, &size);
        }));
        EXPECT_EQ(o.status, 1);
        std::vector<std::string> failed;
        for (const auto& [name, text] : sound) {
            if (text.size() <= limit) {
                EXPECT_EQ(read_file(name), text) << name << " fits, and is as in a sound run";
            } else if (name.starts_with("VEL_")) {
                failed.push_back(name);
                EXPECT_FALSE(fs::exists(name)) << name << " could not be written whole, and is left";
            } else {
                failed.push_back(name);
                EXPECT_EQ(read_file(name), whole_lines_within(text, limit)) << name;
            }
        }
        expect_one_message_each(o.err, failed);
        EXPECT_NE(o.err.find("File too large"), std::string::npos) << o.err;
    }
}

// Fault: a screenshot that met the file size limit was left behind, 4096
// bytes of a PNG without its end (on a full disk, an empty file).  A
// picture is written whole or not at all: a file that was there stays as it
// was, and nothing is left beside it.  A screenshot that can be written
// replaces the file a symbolic link leads to, keeping the link, and keeps
// the permissions of the file it replaces.
TEST_F(FileFaults, AScreenshotIsWrittenWholeOrNotAtAll) {
    const std::string args = "--headless --seed 3 --sweeps 200";
    for (const char* option : {"--screenshot", "--screenshot-window"}) {
        for (const bool earlier : {false, true}) {
            SCOPED_TRACE(std::string(option) + (earlier ? " over an earlier picture" : ""));
            for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
            if (earlier) {
                std::FILE* file = std::fopen("s.png", "wb");
                std::fputs("an earlier picture", file);
                std::fclose(file);
            }
            // Well below either picture, well above the data files of 200 sweeps.
            const Outcome o = finish(spawn(args + " " + option + " s.png", [] {
                const rlimit size{4096, 4096};
                setrlimit(RLIMIT_FSIZE, &size);
            }));
            EXPECT_EQ(o.status, 1);
            EXPECT_EQ(o.err, "particulas: cannot write the screenshot: s.png: File too large\n");
            std::vector<std::string> expected = {"pressao.dat", "pvt.dat"};
            if (earlier) expected.push_back("s.png");
            std::vector<std::string> left = data_files();
            std::sort(left.begin(), left.end());
            EXPECT_EQ(left, expected);
            if (earlier) {
                EXPECT_TRUE(read_file("s.png") == "an earlier picture") << "the earlier picture was touched";
            }
        }
    }

    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
    fs::create_directory("pictures");
    fs::create_symlink("pictures/real.png", "link.png");
    ASSERT_EQ(run(args + " --screenshot link.png").status, 0);
    ASSERT_TRUE(fs::is_symlink("link.png"));
    const std::string picture = read_file("pictures/real.png");
    EXPECT_EQ(picture.substr(1, 3), "PNG");
    fs::permissions("pictures/real.png", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::FILE* file = std::fopen("pictures/real.png", "wb");
    std::fputs("an earlier picture", file);
    std::fclose(file);
    ASSERT_EQ(run(args + " --screenshot link.png").status, 0);
    EXPECT_TRUE(fs::is_symlink("link.png"));
    EXPECT_EQ(read_file("pictures/real.png"), picture);
    EXPECT_EQ(fs::status("pictures/real.png").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator("pictures"), fs::directory_iterator()), 1);
}

// Fault: a screenshot aimed at a FIFO that nobody reads held the end of the
// run in fopen() until a signal (timeout: status 124).  It is named at once
// as the data files' FIFOs are; a FIFO with a reader gets the picture.
TEST_F(FileFaults, AScreenshotFifoIsWrittenIntoWhenReadAndNamedWhenNot) {
    const std::string args = "--headless --seed 3 --sweeps 200";
    const Files sound = sound_run(args + " --screenshot shot.png");
    ASSERT_EQ(mkfifo("shot.png", 0644), 0);
    const Outcome o = run(args + " --screenshot shot.png", "timeout 20");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "particulas: cannot write the screenshot: shot.png: it is a FIFO that no process is reading\n");
    EXPECT_EQ(read_file("pvt.dat"), sound.at("pvt.dat"));

    const int reader = open("shot.png", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const pid_t child = spawn(args + " --screenshot shot.png");
    std::string got;
    // Read as it comes, so that the run never waits on a full pipe, until
    // the picture's writer has come and gone.
    EXPECT_TRUE(eventually([&] {
        char bytes[4096];
        const ssize_t n = read(reader, bytes, sizeof bytes);
        if (n > 0) got.append(bytes, static_cast<std::size_t>(n));
        return n == 0 && !got.empty();
    })) << "the reader got " << got.size() << " bytes";
    close(reader);
    EXPECT_EQ(finish(child).status, 0);
    EXPECT_EQ(got, sound.at("shot.png"));
    EXPECT_TRUE(fs::is_fifo("shot.png"));
}

// Fault: on a 64 KiB file system pressao.dat ended in "209 ; 0.0684123 ;
// 0.", pvt.dat in "10", and a histogram was left empty.  Runs on a tmpfs of
// that size, mounted in a mount namespace of the test's own.
TEST_F(FileFaults, AFullFileSystemLeavesOnlyWholeLinesAndWholeHistograms) {
    std::string args = "--headless --seed 42 --sweeps 60000";
    for (int pass = 1; pass < 60000; pass += 1000) args += " --key " + std::to_string(pass) + ":H";

    fs::create_directory("small");
    fs::create_directory("kept");
    std::string unshare;
    for (const char* candidate : {"unshare -Urm", "unshare -m"}) {
        const std::string probe = std::string(candidate) +
                                  " sh -c 'mount -t tmpfs -o size=64k tmpfs small && umount small' 2>/dev/null";
        if (shell(probe).status == 0) {
            unshare = candidate;
            break;
        }
    }
    if (unshare.empty()) GTEST_SKIP() << "no mount namespace with a tmpfs can be had here";

    const Outcome o = shell(unshare + " sh -c 'mount -t tmpfs -o size=64k tmpfs small && cd small && " + binary() +
                            " " + args + "; status=$?; cp * ../kept/; exit $status'");
    EXPECT_EQ(o.status, 1) << o.err;
    const Files sound = sound_run(args);
    std::vector<std::string> failed;
    for (const auto& [name, text] : sound) {
        const fs::path kept = fs::path("kept") / name;
        const std::string written = read_file(kept);
        if (name.starts_with("VEL_")) {
            if (!fs::exists(kept)) {
                failed.push_back(name);
            } else {
                EXPECT_EQ(written, text) << name << " is left, and not whole";
            }
        } else {
            if (written != text) failed.push_back(name);
            EXPECT_EQ(written, first_lines(text, lines_of(written))) << name << " is not whole lines of the run's";
        }
    }
    EXPECT_FALSE(failed.empty()) << "the file system never filled";
    EXPECT_NE(std::find(failed.begin(), failed.end(), "pressao.dat"), failed.end()) << "pressao.dat never met the full disk";
    expect_one_message_each(o.err, failed);
}

// Fault: with stderr closed, pressao.dat took descriptor 2, and line 26
// read "particulas: cannot write VEL_1.DAT: ...".
TEST_F(FileFaults, WithStandardDescriptorsClosedNoMessageLandsInADataFile) {
    const Files sound = sound_run(kArgs);
    for (const char* closing : {"2>&-", "<&- >&- 2>&-", "<&-"}) {
        SCOPED_TRACE(closing);
        for (const char* name : {"pressao.dat", "pvt.dat", "VEL_0.DAT"}) fs::remove(name);
        fs::remove_all("VEL_1.DAT");
        fs::create_directory("VEL_1.DAT");  // a message is due
        const Outcome o = shell("exec " + binary() + " " + kArgs + " " + closing);
        EXPECT_EQ(o.status, 1);
        for (const char* name : {"pressao.dat", "pvt.dat", "VEL_0.DAT"}) {
            EXPECT_EQ(read_file(name), sound.at(name)) << name;
        }
    }
}

// Fault: two runs in one folder both ended 0, and pressao.dat mixed their
// records with a torn one.
TEST_F(FileFaults, ASecondRunInTheFolderIsRefusedAndNeitherLosesALine) {
    const pid_t first = spawn("--headless --seed 5");
    ASSERT_TRUE(eventually([] { return has_lines("pvt.dat", 3); })) << "the first run wrote nothing";
    const Outcome second = run("--headless --seed 6 --sweeps 400 --key 1:H");
    const std::size_t lines_then = lines_of(read_file("pressao.dat"));
    EXPECT_TRUE(eventually([&] { return has_lines("pressao.dat", lines_then + 3); })) << "the first run stopped";
    kill(first, SIGTERM);
    const Outcome o = finish(first);

    EXPECT_EQ(second.status, 3);
    EXPECT_EQ(second.err,
              "particulas: another run is writing its files in this folder (pressao.dat is locked); "
              "let it end, or start this run in another folder\n");
    EXPECT_FALSE(fs::exists("VEL_0.DAT")) << "the second run ran";

    EXPECT_EQ(o.status, 0) << o.err;
    const std::string pressures = read_file("pressao.dat");
    const std::size_t lines = lines_of(pressures);
    ASSERT_EQ(crlf_lines(pressures), static_cast<int>(lines));
    EXPECT_EQ(crlf_lines(read_file("pvt.dat")), static_cast<int>(lines));
    const std::size_t compared = std::min<std::size_t>(lines, 500);
    const Files sound = sound_run("--headless --seed 5 --sweeps " + std::to_string(200 * compared));
    EXPECT_EQ(first_lines(pressures, compared), sound.at("pressao.dat")) << "the first run lost or mixed a line";

    // Once the first run is over, the folder is free again.
    EXPECT_EQ(run("--headless --seed 6 --sweeps 400").status, 0);
}

// Fault: the lock that kept a second run out lived on pressao.dat itself.
// With pressao.dat removed while the first run went on, the second ran and
// ended 0, and pvt.dat mixed the two runs' lines with NUL bytes between
// them; with pressao.dat a folder, or a FIFO that nobody reads, both runs
// went on.  A run holds its folder, whatever becomes of pressao.dat, and a
// folder reached by another path is the same folder.
TEST_F(FileFaults, ASecondRunIsRefusedWhateverBecameOfTheFirstRunsPressaoDat) {
    struct Case {
        const char* what;
        std::function<void()> before;  // before the first run starts
        std::function<void()> during;  // once it has written a few records
        std::string second;            // the second run's options besides
        const char* folder;            // as the refusal names it
        int first_status;
    };
    const Case cases[] = {
        {"pressao.dat removed", [] {}, [] { fs::remove("pressao.dat"); }, "", "this folder", 1},
        {"pressao.dat a folder", [] { fs::create_directory("pressao.dat"); }, [] {}, "", "this folder", 1},
        {"pressao.dat a FIFO nobody reads", [] { mkfifo("pressao.dat", 0644); }, [] {}, "", "this folder", 1},
        {"the folder by another path", [] {}, [this] { fs::create_directory_symlink(folder_, "again"); },
         "--output again", "the folder 'again'", 0},
    };
    const std::string pvt = sound_run("--headless --seed 5 --sweeps 100000").at("pvt.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
        c.before();
        const pid_t first = spawn("--headless --seed 5 --sweeps 100000");
        ASSERT_TRUE(eventually([] { return has_lines("pvt.dat", 3); })) << "the first run wrote nothing";
        c.during();
        const Outcome second = run("--headless --seed 6 --sweeps 400 --key 1:H " + c.second);
        const std::size_t lines_then = lines_of(read_file("pvt.dat"));
        EXPECT_TRUE(eventually([&] { return has_lines("pvt.dat", lines_then + 3); })) << "the first run stopped";
        kill(first, SIGTERM);
        const Outcome o = finish(first);

        EXPECT_EQ(second.status, 3);
        EXPECT_EQ(second.err, std::string("particulas: another run is writing its files in ") + c.folder +
                                  " (pressao.dat is locked); let it end, or start this run in another folder\n");
        EXPECT_FALSE(fs::exists("VEL_0.DAT")) << "the second run ran";
        EXPECT_EQ(o.status, c.first_status) << o.err;
        const std::string written = read_file("pvt.dat");
        ASSERT_EQ(crlf_lines(written), static_cast<int>(lines_of(written)));
        EXPECT_EQ(written, first_lines(pvt, lines_of(written))) << "the first run's pvt.dat lost or mixed a line";
    }
}

// A run of an earlier version locks pressao.dat alone: it still keeps a
// run out of its folder, and its files are left as they are.
TEST_F(FileFaults, AnEarlierVersionsLockOnPressaoDatStillKeepsARunOut) {
    std::FILE* earlier = std::fopen("pressao.dat", "wb");
    std::fputs("1 ; 0.03 ; 0.03 ; 0.03\r\n", earlier);
    std::fflush(earlier);
    ASSERT_EQ(flock(fileno(earlier), LOCK_EX | LOCK_NB), 0);
    const Outcome o = run("--headless --seed 6 --sweeps 400");
    std::fclose(earlier);
    EXPECT_EQ(o.status, 3) << o.err;
    EXPECT_EQ(read_file("pressao.dat"), "1 ; 0.03 ; 0.03 ; 0.03\r\n");
    EXPECT_FALSE(fs::exists("pvt.dat"));
}

// Fault: --screenshot pvt.dat replaced pvt.dat by a PNG and ended 0; the
// picture with the panel is held to the same.
TEST_F(FileFaults, AScreenshotNamingADataFileIsRefusedBeforeAnyFileIsTouched) {
    fs::create_directory("sub");
    std::FILE* earlier = std::fopen("VEL_3.DAT", "wb");
    std::fputs("an earlier run\r\n", earlier);
    std::fclose(earlier);
    fs::create_hard_link("VEL_3.DAT", "hard.png");
    fs::create_symlink("pvt.dat", "dangling.png");     // pvt.dat is yet to be made
    fs::create_symlink("VEL_3.DAT", "symlink.png");

    const std::pair<std::string, const char*> cases[] = {
        {"pvt.dat", "pvt.dat"},
        {"pressao.dat", "pressao.dat"},
        {"VEL_0.DAT", "VEL_0.DAT"},
        {"VEL_-32768.DAT", "VEL_-32768.DAT"},
        {"./pvt.dat", "pvt.dat"},
        {"sub/../pressao.dat", "pressao.dat"},
        {folder_.string() + "/VEL_12.DAT", "VEL_12.DAT"},
        {"hard.png", "VEL_3.DAT"},
        {"symlink.png", "VEL_3.DAT"},
        {"dangling.png", "pvt.dat"},
    };
    const std::vector<std::string> before = data_files();
    for (const std::string option : {"--screenshot", "--screenshot-window"}) {
        for (const auto& [screenshot, data_file] : cases) {
            SCOPED_TRACE(option + " " + screenshot);
            const Outcome o = run(kArgs + " " + option + " '" + screenshot + "'");
            EXPECT_EQ(o.status, 2);
            EXPECT_NE(o.err.find(option + " '"), std::string::npos) << o.err;
            EXPECT_NE(o.err.find(std::string(" is ") + data_file + ", a file the run writes"), std::string::npos)
                << o.err;
            EXPECT_EQ(data_files(), before);
            EXPECT_EQ(read_file("VEL_3.DAT"), "an earlier run\r\n");
        }
    }

    // Names that merely look alike are the user's to choose.
    for (const char* screenshot : {"VEL_007.DAT", "sub/pvt.dat", "vel_0.dat"}) {
        SCOPED_TRACE(screenshot);
        EXPECT_EQ(run(std::string("--headless --sweeps 1 --screenshot ") + screenshot).status, 0);
        EXPECT_EQ(read_file(screenshot).substr(1, 3), "PNG");
    }
}

// Fault: a data file that was a symbolic link to a file yet to be made was
// not held against the run's other files: `ln -s shot.png pvt.dat` and
// --screenshot shot.png left a PNG in pvt.dat, status 0; pressao.dat linked
// to the table interleaved the two; VEL_0.DAT linked to the record replaced
// the record by a histogram.  Refused as when the file is there, with the
// folder left as it was.  Any histogram's name counts, as the keys decide
// how many the run writes.
TEST_F(FileFaults, ADataFileLinkedToAnotherOfTheRunsFilesIsRefusedBeforeAnyFileIsTouched) {
    struct Case {
        const char* data_file;
        std::string leads_to;  // the link's own text
        std::string options;
        const char* option;  // the option the message names
    };
    fs::create_directory("sub");
    const Case cases[] = {
        {"pvt.dat", "shot.png", "--screenshot shot.png", "--screenshot"},
        {"pvt.dat", "shot.png", "--screenshot-window ./shot.png", "--screenshot-window"},
        {"pressao.dat", "t.csv", "--table t.csv", "--table"},
        {"VEL_0.DAT", "r.rec", "--record r.rec --key 1:H", "--record"},
        {"VEL_41.DAT", "sub/w.png", "--screenshot " + folder_.string() + "/sub/w.png", "--screenshot"},
        {"VEL_-1.DAT", "../" + folder_.filename().string() + "/t.csv", "--table t.csv", "--table"},
        {"earlier-histograms.txt", "sub/r.rec", "--record sub/r.rec", "--record"},
        {"pvt.dat", "hop.link", "--table t.csv", "--table"},  // through a second link
    };
    fs::create_symlink("t.csv", "hop.link");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.data_file) + " -> " + c.leads_to + ", " + c.options);
        fs::create_symlink(c.leads_to, c.data_file);
        const std::vector<std::string> before = data_files();
        const Outcome o = run("--headless --seed 1 --sweeps 600 " + c.options);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(std::string(c.option) + " '"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(std::string(" is ") + c.data_file + ", a file the run writes"), std::string::npos)
            << o.err;
        EXPECT_EQ(data_files(), before);
        EXPECT_TRUE(fs::is_empty("sub"));
        EXPECT_EQ(fs::read_symlink(c.data_file), c.leads_to);
        fs::remove(c.data_file);
    }

    // A link that leads elsewhere is the user's to make.
    fs::create_symlink("sub/kept.dat", "pvt.dat");
    EXPECT_EQ(run("--headless --seed 1 --sweeps 600 --screenshot shot.png --table t.csv").status, 0);
    EXPECT_EQ(lines_of(read_file("sub/kept.dat")), 3u);
    EXPECT_EQ(read_file("shot.png").substr(1, 3), "PNG");
}

// What the folder holds, links as where they lead, files as their bytes.
Files folder_state() {
    Files state;
    for (const auto& entry : fs::recursive_directory_iterator(".")) {
        const std::string name = entry.path().lexically_normal();
        if (entry.is_symlink()) {
            state[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            state[name] = read_file(entry.path());
        } else {
            state[name] = "(folder)";
        }
    }
    return state;
}

// Fault: a data file that led to another data file (pvt.dat a symbolic
// link to pressao.dat) or to the record being replayed was written all the
// same: the two files' lines interleaved in one, the record was emptied.
// Refused before any file is touched, as a fault of the folder: one line,
// status 2, nothing said of the command line.
TEST_F(FileFaults, ADataFileThatIsAnotherDataFileOrTheReplayedRecordIsRefusedBeforeAnyFileIsTouched) {
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string options;
        std::string said;
    };
    const std::string one_file =
        " are one file: the run would write both into it; remove the link, or start this run in another folder\n";
    const std::string record = ": the run would write over it; keep the record elsewhere, or start this run in "
                               "another folder\n";
    const Case cases[] = {
        {"a link to one yet to be made", [] { fs::create_symlink("pressao.dat", "pvt.dat"); }, "",
         "pressao.dat and pvt.dat in this folder" + one_file},
        {"a link to one there",
         [] {
             std::fclose(std::fopen("pvt.dat", "wb"));
             fs::create_symlink("pvt.dat", "pressao.dat");
         },
         "", "pressao.dat and pvt.dat in this folder" + one_file},
        {"a histogram's name", [] { fs::create_symlink("pvt.dat", "VEL_0.DAT"); }, "--key 1:H",
         "pvt.dat and VEL_0.DAT in this folder" + one_file},
        {"a histogram yet to be written", [] { fs::create_symlink("VEL_9.DAT", "pvt.dat"); }, "",
         "pvt.dat and VEL_9.DAT in this folder" + one_file},
        {"a hard link", [] {
             std::fclose(std::fopen("VEL_3.DAT", "wb"));
             fs::create_hard_link("VEL_3.DAT", "VEL_4.DAT");
         },
         "", "VEL_3.DAT and VEL_4.DAT in this folder" + one_file},
        {"two links to one file elsewhere",
         [] {
             fs::create_directory("sub");
             fs::create_symlink("sub/both.dat", "pressao.dat");
             fs::create_symlink("sub/both.dat", "pvt.dat");
         },
         "", "pressao.dat and pvt.dat in this folder" + one_file},
        {"a link to the record", [] { fs::create_symlink("r.rec", "pvt.dat"); }, "--replay r.rec",
         "pvt.dat in this folder is the record being replayed, 'r.rec'" + record},
        {"the record itself", [] { fs::rename("r.rec", "pvt.dat"); }, "--replay pvt.dat",
         "pvt.dat in this folder is the record being replayed, 'pvt.dat'" + record},
        {"a link to the record from the output folder",
         [] {
             fs::create_directory("out");
             fs::create_hard_link("r.rec", "out/pressao.dat");
         },
         "--replay r.rec --output out",
         "pressao.dat in the folder 'out' is the record being replayed, 'r.rec'" + record},
    };
    const std::string rec = "particulas record 1\r\nseed 4\r\nkey 1 72\r\nend 600 sweeps\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
        std::FILE* file = std::fopen("r.rec", "wb");
        std::fputs(rec.c_str(), file);
        std::fclose(file);
        c.make();
        const Files before = folder_state();
        const std::string seed = c.options.find("--replay") == std::string::npos ? "--seed 1 --sweeps 600 " : "";
        const Outcome o = run("--headless " + seed + c.options);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, "particulas: " + c.said);
        EXPECT_EQ(folder_state(), before) << "a file was touched";
    }

    // Two data files into a device that takes anything are the user's to
    // choose: the table alone is kept.
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
    fs::create_symlink("/dev/null", "pressao.dat");
    fs::create_symlink("/dev/null", "pvt.dat");
    const Outcome kept = run("--headless --seed 1 --sweeps 600 --table t.csv");
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(lines_of(read_file("t.csv")), 4u);
}

// Fault: a file that could not be written was named raw, escape sequences
// and bytes that are no UTF-8 sent to the terminal as they were, where a
// name on the command line is escaped; and the screenshot's message left
// out the --output folder that the others name.  Every message names a
// file one way.
TEST_F(FileFaults, AFileThatCannotBeWrittenIsNamedEscapedAndInItsFolder) {
    struct Case {
        std::string options;  // shell words; printf makes the bytes
        std::string said;
    };
    const std::string missing = ": No such file or directory";
    const Case cases[] = {
        {"--table \"$(printf 'nodir/\033[31mRED\377.csv')\"",
         "cannot write nodir/\\x1b[31mRED\\xff.csv" + missing + "; the run goes on without it"},
        {"--record \"$(printf 'nodir/\302\233.rec')\"",
         "cannot write nodir/\\xc2\\x9b.rec" + missing + "; the run goes on without it"},
        {"--screenshot \"$(printf 'nodir/\033]0;title\007.png')\"",
         "cannot write the screenshot: nodir/\\x1b]0;title\\x07.png" + missing},
        {"--output out --screenshot-window nodir/s.png", "cannot write the screenshot: out/nodir/s.png" + missing},
        {"--output out --summary \"$(printf 'nodir/\033[2J.txt')\"",
         "cannot write the summary: out/nodir/\\x1b[2J.txt" + missing},
        {"--output \"$(printf 'out\033')\" --table nodir/t.csv",
         "cannot write out\\x1b/nodir/t.csv" + missing + "; the run goes on without it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // Without the files of the case before, whose emptying a run says.
        for (const char* name : {"pressao.dat", "pvt.dat", "out/pressao.dat", "out/pvt.dat"}) fs::remove(name);
        const Outcome o = run("--headless --seed 1 --sweeps 400 " + c.options);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, "particulas: " + c.said + "\n");
    }
}

// Fault: pvt.dat deleted while the run wrote it: status 0, nothing said,
// every further record gone.
TEST_F(FileFaults, ADataFileRemovedDuringTheRunIsNamedOnce) {
    const pid_t child = spawn("--headless --seed 5");
    ASSERT_TRUE(eventually([] { return has_lines("pvt.dat", 3); })) << "the run wrote nothing";
    fs::remove("pvt.dat");
    const bool said = eventually([&] { return spawned_err().find("pvt.dat") != std::string::npos; });
    const std::size_t lines_then = lines_of(read_file("pressao.dat"));
    EXPECT_TRUE(eventually([&] { return has_lines("pressao.dat", lines_then + 3); })) << "the run stopped";
    kill(child, SIGTERM);
    const Outcome o = finish(child);
    ASSERT_TRUE(said);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "particulas: cannot write pvt.dat: it was removed while the run was writing it; "
                     "the run goes on without it\n");
    EXPECT_FALSE(fs::exists("pvt.dat"));
    const std::string pressures = read_file("pressao.dat");
    EXPECT_EQ(crlf_lines(pressures), static_cast<int>(lines_of(pressures)));
}

}  // namespace
}  // namespace particulas
