// The program when the system gives it no more memory: the run ends as on
// ESC with every file complete, or never begins, and one line and a status
// of its own say so; and a replay holds its keys in memory of a bounded
// size.  Each run is the whole program (run_program) in a process of its
// own, whose address space is held to what it has, or a little more
// (tests/support/address_space.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "2-sim/step.h"
#include "6-run/run_record.h"
#include "7-desktop/exit_status.h"
#include "7-desktop/program.h"
#include "tests/support/address_space.h"
#include "tests/support/scratch_folder.h"

namespace particulas {
namespace {

using testing::hold_address_space;
using testing::read_file;

// Takes whatever the heap has left, and keeps it, so that the next
// allocation anywhere fails as on a machine out of memory.
void exhaust_memory() {
    if (!hold_address_space(0)) std::abort();
    // Each block kept through a volatile, so that no call is left out as
    // one whose block is never used.
    for (std::size_t size = 1u << 20; size >= 16; size /= 2) {
        for (;;) {
            void* volatile kept = std::malloc(size);
            if (kept == nullptr) break;
        }
    }
}

struct Ended {
    int status = -1;  // -1: ended by a signal, so not as the program would
    std::string err;
};

class OutOfMemory : public testing::InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        if (!testing::kAddressSpaceCanBeHeld) GTEST_SKIP() << "the address space of a sanitized process cannot be held";
    }

    // The program run with `arguments` in a process of its own, in the
    // scratch folder, its stderr caught; `before` runs there first.
    Ended run(const std::vector<std::string>& arguments, const Sweep& sweep,
              const std::function<void()>& before = {}) {
        const std::string err = folder_.string() + ".err";
        const pid_t child = fork();
        if (child == 0) {
            const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(126);
            close(fd);
            std::vector<std::string> words = arguments;
            words.insert(words.begin(), "particulas");
            std::vector<char*> argv;
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            if (before) before();
            _exit(run_program(static_cast<int>(words.size()), argv.data(), sweep));
        }
        int raw = 0;
        Ended ended;
        if (child < 0 || waitpid(child, &raw, 0) != child) return ended;
        ended.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        ended.err = read_file(err);
        std::remove(err.c_str());
        return ended;
    }

    // A record of `keys` keys, one a pass from pass 1, none of them a
    // command, and with `heat` a heat at each of those passes besides.
    static void write_record(const char* name, long keys, bool heat = false) {
        std::FILE* file = std::fopen(name, "wb");
        std::fprintf(file, "particulas record %d\r\nseed 3\r\n", heat ? 2 : 1);
        for (long pass = 1; pass <= keys; ++pass) {
            std::fprintf(file, "key %ld 120\r\n", pass);
            if (heat) std::fprintf(file, "heat %ld\r\n", pass);
        }
        std::fprintf(file, "end %ld sweeps\r\n", keys);
        std::fclose(file);
    }
};

// The plain sweep, with all the memory gone once pass `at` has begun.
Sweep exhausted_at(long at) {
    auto passes = std::make_shared<long>(0);
    return [passes, at](Gas& gas) {
        if (++*passes == at) exhaust_memory();
        return plain_sweep(gas);
    };
}

// Fault: running out of memory anywhere ended the program on an uncaught
// std::bad_alloc (status 134), the record without its end line.  The run
// now ends as on ESC: the pass under way is its last, every file is
// closed complete in its order, the record ends there and replays to the
// same data; one line says so, with a status of its own, and so does the
// summary file, which takes little memory.  Here the memory
// goes in the sweep of pass 1001, and the poll of its key H is the first
// to ask for more.
TEST_F(OutOfMemory, ARunEndsAsOnEscWithEveryFileCompleteAndSaysSoInOneLine) {
    const std::vector<std::string> run_of = {"--headless", "--seed", "42",       "--sweeps", "3000",  "--key",
                                             "1001:H",     "--table", "t.csv",   "--record", "r.rec",
                                             "--summary",  "s.txt"};
    const Ended ended = run(run_of, exhausted_at(1001));
    EXPECT_EQ(ended.status, kStatusOutOfMemory);
    EXPECT_EQ(ended.err,
              "particulas: out of memory at pass 1001: the system would give the program no more; the run ended "
              "there as on ESC, with its files complete\n");
    const std::string record = read_file("r.rec");
    const RecordParse parse = parse_run_record(record);
    ASSERT_EQ(parse.line, 0) << parse.reason << "\n" << record;
    EXPECT_EQ(parse.record.end_pass, 1001);
    EXPECT_EQ(parse.record.end_cause, RunEndCause::memory);
    const std::string table = read_file("t.csv");
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 6) << "the header and five rows, as in pvt.dat";
    // The summary file is whole (its files= line last) and tells that end,
    // with the status the program ended with.
    const std::string summary = read_file("s.txt");
    EXPECT_NE(summary.find("\npasses=1001\nend=memory\nended_by=running out of memory\nstatus=5\n"),
              std::string::npos)
        << summary;
    const std::size_t last = summary.rfind('\n', summary.size() - 2);
    EXPECT_EQ(summary.compare(last + 1, 6, "files="), 0) << summary;

    // The record runs again to the same data, all memory at hand.
    const std::string pressures = read_file("pressao.dat"), pvt = read_file("pvt.dat");
    ASSERT_EQ(std::count(pvt.begin(), pvt.end(), '\n'), 5);
    std::filesystem::create_directory("again");
    const Ended again = run({"--headless", "--replay", "r.rec", "--output", "again"}, plain_sweep);
    EXPECT_EQ(again.status, kStatusOk) << again.err;
    EXPECT_EQ(read_file("again/pressao.dat"), pressures);
    EXPECT_EQ(read_file("again/pvt.dat"), pvt);
}

// Memory that runs out before the run begins (here the keys of a replay
// that the system cannot hold) touches no file, and says so.
TEST_F(OutOfMemory, BeforeTheRunBeginsNoFileIsTouched) {
    write_record("big.rec", 900000);
    const Ended ended = run({"--headless", "--replay", "big.rec", "--output", "out"}, plain_sweep,
                            [] { hold_address_space(8u << 20); });
    EXPECT_EQ(ended.status, kStatusOutOfMemory);
    EXPECT_EQ(ended.err,
              "particulas: out of memory before the run began: the system would give the program no more; no file "
              "was touched\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"big.rec"});
}

// Fault: a replay kept each key in the keyboard's script at some hundred
// bytes (a node of a map and a vector of its own), besides the record's
// sixteen: a record of 900000 keys took more than 100 MB; and its events
// likewise.  Its keys and events are handed over as they are, sixteen
// bytes each, and the replay of 900000 of them runs in 48 MiB more than
// the program has.
TEST_F(OutOfMemory, AReplayHoldsItsKeysAndEventsInSixteenBytesEach) {
    struct Case {
        long passes;
        bool heat;
    };
    for (const Case c : {Case{900000, false}, Case{450000, true}}) {
        write_record("big.rec", c.passes, c.heat);
        const Ended ended = run({"--headless", "--replay", "big.rec", "--sweeps", "10"}, plain_sweep,
                                [] { hold_address_space(48u << 20); });
        EXPECT_EQ(ended.status, kStatusOk) << (c.heat ? "keys and events: " : "keys: ") << ended.err;
        EXPECT_EQ(ended.err, "");
    }
}

}  // namespace
}  // namespace particulas
