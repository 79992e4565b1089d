// Runs recorded with --record and run again with --replay: the same bytes
// in every file, whatever fed the keys and whatever ended the run; and a
// record that cannot be replayed refused before any file is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/program_fixture.h"

namespace particulas {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;
using testing::read_file;

using Files = std::map<std::string, std::string>;

class Replay : public testing::Program {
protected:
    // Every file of `folder`, by name.
    static Files files_in(const fs::path& folder) {
        Files files;
        for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename()] = read_file(entry);
        return files;
    }
    // Runs `args` in the subfolder `name`, made for it.
    Outcome run_in(const std::string& name, const std::string& args) {
        fs::create_directory(folder_ / name);
        return shell("cd '" + name + "' && exec " + binary() + " " + args);
    }
    static std::string last_line(const std::string& text) {
        const std::size_t end = text.find_last_not_of("\r\n");
        const std::size_t start = text.rfind('\n', end);
        return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
    }
};

TEST_F(Replay, AReplayWritesTheSameBytesWhateverEndedTheRun) {
    struct Case {
        const char* what;
        std::string run;       // the original run, recording to rec.txt
        const char* end_line;  // the record's last line
    };
    const std::string keys = "--key 1:H --key 250:I --key 251:UP --key 700:h";
    const Case cases[] = {
        {"ESC", "--headless --seed 11 " + keys + " --key 900:ESC", "end 900 esc"},
        {"--sweeps", "--headless --seed 11 " + keys + " --sweeps 1000", "end 1000 sweeps"},
        // The seed of the clock is written down all the same.
        {"the clock's seed", "--headless " + keys + " --sweeps 800", "end 800 sweeps"},
        // A run that only a signal ends: it is stopped once a few records
        // are in, at whatever pass that is, and the replay stops there too.
        {"a signal", "--headless --seed 12 " + keys, " signal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_ / "first");
        fs::remove_all(folder_ / "again");
        Outcome first;
        if (std::string(c.end_line) == " signal") {
            fs::create_directory(folder_ / "first");
            first = shell("cd first && { " + binary() + " " + c.run +
                          " --record rec.txt & pid=$!; tries=0; "
                          "until [ \"$(cat pvt.dat 2>/dev/null | wc -l)\" -ge 4 ] || [ $tries -ge 3000 ]; do "
                          "sleep 0.01; tries=$((tries + 1)); done; kill -TERM $pid; wait $pid; }");
        } else {
            first = run_in("first", c.run + " --record rec.txt");
        }
        ASSERT_EQ(first.status, 0) << first.err;
        const Files recorded = files_in(folder_ / "first");
        ASSERT_EQ(recorded.count("VEL_2.DAT"), 1u) << "the keys were not all handled";
        const std::string record = recorded.at("rec.txt");
        EXPECT_NE(last_line(record).find(c.end_line), std::string::npos) << record;

        // Replayed in a folder of its own, recording again.
        const Outcome again = run_in("again", "--headless --replay ../first/rec.txt --record rec.txt");
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.err, "");
        EXPECT_EQ(files_in(folder_ / "again"), recorded) << "a replay of a replay records the same record";
    }
}

// Fault: "end 0 signal", the record of a paced run stopped before its
// first pass, was refused.  It replays as no pass, with status 0.
TEST_F(Replay, ARecordThatEndsBeforeItsFirstPassReplaysAsNoPass) {
    const std::string record = "particulas record 1\r\nseed 3\r\nend 0 signal\r\n";
    fs::create_directory(folder_ / "first");
    std::ofstream(folder_ / "first/rec.txt", std::ios::binary) << record;
    const Outcome again = run_in("again", "--headless --replay ../first/rec.txt --record rec.txt");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(files_in(folder_ / "again"), (Files{{"pressao.dat", ""}, {"pvt.dat", ""}, {"rec.txt", record}}));
}

TEST_F(Replay, SweepsEndAReplayEarly) {
    ASSERT_EQ(run_in("first", "--headless --seed 5 --sweeps 1000 --key 100:I --record rec.txt").status, 0);
    const Outcome shorter = run_in("again", "--headless --replay ../first/rec.txt --sweeps 600");
    ASSERT_EQ(shorter.status, 0) << shorter.err;
    const std::string whole = read_file(folder_ / "first/pressao.dat");
    const std::string part = read_file(folder_ / "again/pressao.dat");
    EXPECT_EQ(std::count(part.begin(), part.end(), '\n'), 3);
    EXPECT_EQ(whole.rfind(part, 0), 0u) << "the shorter replay is the start of the run";
    // --sweeps beyond the record's end: the record's end still holds.
    ASSERT_EQ(run_in("longer", "--headless --replay ../first/rec.txt --sweeps 5000").status, 0);
    EXPECT_EQ(read_file(folder_ / "longer/pressao.dat"), whole);
}

// A record that cannot be replayed: one line FILE:LINE: reason, status 2,
// and no file made, not even the output folder.
TEST_F(Replay, ARecordThatCannotBeReplayedIsRefusedBeforeAnyFile) {
    struct Case {
        std::string text;
        const char* said;
    };
    std::string keys = "particulas record 1\r\nseed 3\r\n";
    for (int n = 0; n <= 1000000; ++n) keys += "key 1 120\r\n";
    const Case cases[] = {
        {"", "particulas: rec.txt:1: the file holds no record: its first line must be 'particulas record 1'\n"},
        // More keys than a replay holds in memory.
        {keys + "end 1 sweeps\r\n",
         "particulas: rec.txt:1000003: more than 1000000 keys and events: a replay holds every one in memory, and "
         "takes no more than that\n"},
        {"1 ; 0.03 ; 0.03 ; 0.03\r\n", "particulas: rec.txt:1: not a particulas record"},
        {"particulas record 1\r\nseed 3\r\nkey 1 72\r\n",
         "particulas: rec.txt:4: the record ends without its end line"},
        {"particulas record 1\r\nseed 3\r\nkey 5 72\r\nkey 4 73\r\nend 9 esc\r\n",
         "particulas: rec.txt:4: pass 4 comes after pass 5"},
        {"particulas record 1\r\nseed 99999\r\nend 9 esc\r\n", "particulas: rec.txt:2: 'seed N' is expected"},
        // Faults: these contradict themselves, and were replayed with
        // status 0: to the ESC at pass 300, and over all 1000 passes.
        {"particulas record 1\r\nseed 3\r\nkey 300 27\r\nend 1000 sweeps\r\n",
         "particulas: rec.txt:4: the ESC of line 3 is read at pass 300 and ends the run there"},
        {"particulas record 1\r\nseed 3\r\nend 1000 esc\r\n",
         "particulas: rec.txt:3: 'end 1000 esc' says that ESC ended the run, but no ESC"},
        // Faults: "not a particulas record", where the version is what is wrong.
        {"\xEF\xBB\xBFparticulas record 3\r\n", "particulas: rec.txt:1: this is a record of version 3,"},
        {"particulas record 123456789012345678901234567890\r\n",
         "particulas: rec.txt:1: this is a record of version 123456789012345678901234567890,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        std::ofstream("rec.txt", std::ios::binary) << c.text;
        const Outcome o = run("--headless --replay rec.txt --output made");
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err.rfind(c.said, 0), 0u) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_EQ(data_files(), std::vector<std::string>{"rec.txt"});
    }

    fs::create_directory("folder");
    const std::pair<const char*, const char*> unreadable[] = {
        {"no-such.txt", "particulas: cannot read the record 'no-such.txt': No such file or directory\n"},
        {"folder", "particulas: cannot read the record 'folder': Is a directory\n"},
        {"/dev/zero", "particulas: /dev/zero: more than 64 MiB, far more than any record holds: not a record\n"},
    };
    for (const auto& [name, said] : unreadable) {
        const Outcome o = run(std::string("--headless --replay ") + name);
        EXPECT_EQ(o.status, 2) << name;
        EXPECT_EQ(o.err, said);
    }
    EXPECT_EQ(data_files().size(), 2u) << "rec.txt and folder, nothing more";
}

TEST_F(Replay, ASeedKeysOrANewRecordOverTheOldAreRefused) {
    ASSERT_EQ(run_in("first", "--headless --seed 5 --sweeps 300 --record rec.txt").status, 0);
    const std::string record = read_file(folder_ / "first/rec.txt");
    const std::pair<std::string, const char*> cases[] = {
        {"--replay first/rec.txt --seed 5", "--seed cannot be given with --replay"},
        {"--replay first/rec.txt --key 3:H", "--key cannot be given with --replay"},
        {"--replay first/rec.txt --record first/rec.txt", "is the record being replayed"},
        {"--replay first/rec.txt --output first --table rec.txt", "is the record being replayed"},
    };
    for (const auto& [args, said] : cases) {
        const Outcome o = run("--headless " + args);
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_NE(o.err.find(said), std::string::npos) << args << ": " << o.err;
    }
    EXPECT_EQ(read_file(folder_ / "first/rec.txt"), record);
    EXPECT_EQ(data_files(), std::vector<std::string>{"first"});
}

}  // namespace
}  // namespace particulas
