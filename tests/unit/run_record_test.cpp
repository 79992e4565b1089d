// The record of a run: what the writer leaves on disk reads back as the
// run it recorded, and a record at fault is named by its line and what
// that line should have held.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "2-sim/step.h"
#include "6-run/run.h"
#include "6-run/run_record.h"
#include "tests/support/address_space.h"
#include "tests/support/caught_messages.h"
#include "tests/support/scratch_folder.h"

namespace particulas {
namespace {

using testing::read_file;

// The file on disk ends its lines with CR LF and run_record_text with LF alone, so the CRs are
// taken out before the two are compared.
std::string without_cr(std::string text) {
    std::erase(text, '\r');
    return text;
}

class RecordFileTest : public testing::InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        faults.messages = nullptr;
    }
    // What `reads` returns, in a process of its own whose address space is
    // held to `more` bytes beyond what it has: 3 when it cannot be held, 7
    // when the reads run out of memory.
    static int in_held_memory(rlim_t more, const std::function<int()>& reads) {
        const pid_t child = fork();
        if (child == 0) {
            if (!testing::hold_address_space(more)) _exit(3);
            try {
                _exit(reads());
            } catch (const std::bad_alloc&) {
                _exit(7);
            }
        }
        int raw = 0;
        if (child < 0 || waitpid(child, &raw, 0) != child || !WIFEXITED(raw)) return -1;
        return WEXITSTATUS(raw);
    }
    FileFaults faults;
    RecordFile record;
};

TEST_F(RecordFileTest, WhatIsWrittenReadsBackAsTheRun) {
    open_record(record, faults, "rec.txt", 42);
    EXPECT_EQ(read_file("rec.txt"), "particulas record 1\r\nseed 42\r\n") << "the seed is on disk from the start";
    record_keys(record, faults, 1, {72});
    record_keys(record, faults, 300, {0, 73, 27});
    EXPECT_EQ(without_cr(read_file("rec.txt")), "particulas record 1\nseed 42\nkey 1 72\nkey 300 0\nkey 300 73\n"
                                                "key 300 27\n")
        << "every key is on disk as it comes";
    close_record(record, faults, 302, RunEndCause::esc);
    EXPECT_FALSE(faults.failed);

    const std::string text = read_file("rec.txt");
    const RecordParse parse = parse_run_record(text);
    ASSERT_EQ(parse.line, 0) << parse.reason;
    const RunRecord& r = parse.record;
    EXPECT_EQ(r.seed, 42);
    ASSERT_EQ(r.keys.size(), 4u);
    EXPECT_EQ(r.keys[0].pass, 1);
    EXPECT_EQ(r.keys[0].code, 72);
    EXPECT_EQ(r.keys[3].pass, 300);
    EXPECT_EQ(r.keys[3].code, 27);
    EXPECT_EQ(r.end_pass, 302);
    EXPECT_EQ(r.end_cause, RunEndCause::esc);
    EXPECT_EQ(run_record_text(r), without_cr(text));
}

TEST(RunRecord, EveryEndReadsBackAndCommentsAndLineEndsAreFree) {
    for (RunEndCause cause :
         {RunEndCause::esc, RunEndCause::sweeps, RunEndCause::window, RunEndCause::signal, RunEndCause::memory}) {
        RunRecord r;
        r.seed = 65535;
        r.end_pass = 7;
        r.end_cause = cause;
        // ESC ends a run at the pass it is read; nothing else leaves a key.
        if (cause == RunEndCause::esc) r.keys = {{7, 27}};
        const RecordParse parse = parse_run_record(run_record_text(r));
        ASSERT_EQ(parse.line, 0) << cause_name(cause) << ": " << parse.reason;
        EXPECT_EQ(parse.record.end_cause, cause);
        EXPECT_EQ(parse.record.seed, 65535);
    }
    // A record annotated by hand, with LF line ends and no end to its last.
    const RecordParse parse = parse_run_record(
        "# Monday's lesson\n\nparticulas record 1\nseed 7\n# the piston turns here\nkey  5\t73\n\nend 10 sweeps");
    ASSERT_EQ(parse.line, 0) << parse.reason;
    ASSERT_EQ(parse.record.keys.size(), 1u);
    EXPECT_EQ(parse.record.keys[0].pass, 5);
    EXPECT_EQ(parse.record.keys[0].code, 73);
    EXPECT_EQ(parse.record.end_pass, 10);
}

TEST(RunRecord, AFaultIsNamedByItsLineAndWhatBelongsThere) {
    const std::string head = "particulas record 1\r\nseed 4\r\n";
    struct Case {
        std::string text;
        int line;
        const char* reason;  // the start of it
    };
    const Case cases[] = {
        {"", 1, "the file holds no record"},
        {"# only a comment\n", 2, "the file holds no record"},
        {"pressao.dat\n", 1, "not a particulas record"},
        {"particulas record 3\n", 1, "this is a record of version 3, and this program reads versions 1 and 2 only"},
        {"particulas record 2\n", 2, "the record ends before its seed"},
        {"particulas record 1\n", 2, "the record ends before its seed"},
        {"particulas record 1\nseed 65536\n", 2, "'seed N' is expected"},
        {"particulas record 1\nkey 1 72\n", 2, "'seed N' is expected"},
        {head, 3, "the record ends without its end line"},
        {head + "key 1 72\r\nkey 5 73\r\n", 5, "the record ends without its end line"},
        {head + "key 0 72\r\n", 3, "'key PASS CODE' is expected"},
        {head + "key 1 256\r\n", 3, "'key PASS CODE' is expected"},
        {head + "key 1 -1\r\n", 3, "'key PASS CODE' is expected"},
        {head + "key 1 H\r\n", 3, "'key PASS CODE' is expected"},
        {head + "key 1 72 9\r\n", 3, "'key PASS CODE' is expected"},
        {head + "key 9 72\r\nkey 8 72\r\n", 4, "pass 8 comes after pass 9"},
        {head + "end 10 quit\r\n", 3, "'end PASS HOW' is expected"},
        {head + "end 0 esc\r\n", 3, "'end PASS HOW' is expected"},
        {head + "key 20 72\r\nend 10 esc\r\n", 4, "the run ends at pass 10, before the key or event of pass 20"},
        {head + "heat 20\r\nend 10 sweeps\r\n", 4, "the run ends at pass 10, before the key or event of pass 20"},
        {head + "seed 5\r\n", 3, "a key ('key PASS CODE'), an event ('heat PASS', 'cool PASS') or the end"},
        // The settings and the events.
        {head + "particles 0\r\n", 3, "particles is 0: a whole number from 1 to 10000000"},
        {head + "particles many\r\n", 3, "particles is 'many': a whole number is expected"},
        {head + "particles 4000 5\r\n", 3, "'particles VALUE' is expected"},
        {head + "piston soft\r\n", 3, "piston is 'soft': truvan or elastic is expected"},
        {head + "height 150\r\nheight 160\r\n", 4, "height is set twice"},
        {head + "temperature -1\r\n", 3, "temperature is -1: a number from 1e-30"},
        {head + "particles 10000000\r\nkey 1 72\r\n", 4, "the settings of this record cannot be run: measure-every"},
        {head + "key 1 72\r\nparticles 4000\r\n", 4, "the settings come right after the seed"},
        {head + "heat\r\n", 3, "'heat PASS' is expected"},
        {head + "cool 0\r\n", 3, "'cool PASS' is expected"},
        {head + "HEAT 5\r\n", 3, "a key ('key PASS CODE'), an event"},
        {head + "heat 9\r\nkey 8 72\r\n", 4, "pass 8 comes after pass 9"},
        {head + "key 9 72\r\ncool 8\r\n", 4, "pass 8 comes after pass 9"},
        {head + "key 3 27\r\nheat 4\r\n", 4, "pass 4 comes after the ESC of line 3"},
        {head + "end 10 sweeps\r\nkey 11 72\r\n", 4, "nothing but comments may follow the end line"},
        {head + "key 99999999999999999999 72\r\n", 3, "'key PASS CODE' is expected"},
        // Fault: the version was not read past 19 digits, nor after a
        // byte-order mark: "not a particulas record".
        {"particulas record 99999999999999999999\n", 1,
         "this is a record of version 99999999999999999999, and this program reads versions 1 and 2 only"},
        {"\xEF\xBB\xBFparticulas record 3\r\n", 1, "this is a record of version 3"},
        {"\xEF\xBB\xBF\xEF\xBB\xBFparticulas record 1\r\n", 1, "not a particulas record"},
        {"# a comment\n\xEF\xBB\xBFparticulas record 1\r\n", 2, "not a particulas record"},
        // Lines no record holds, kept no further than their start.
        {std::string(5000, '\0'), 1, "not a particulas record"},
        {head + "key 1 72" + std::string(5000, ' ') + "\r\n", 3, "a line of more than 4096 bytes"},
    };
    for (const Case& c : cases) {
        const RecordParse parse = parse_run_record(c.text);
        EXPECT_EQ(parse.line, c.line) << c.text << "\n" << parse.reason;
        EXPECT_EQ(parse.reason.rfind(c.reason, 0), 0u) << c.text << "\ngot: " << parse.reason;
    }
}

// Fault: a record whose keys and end line contradict each other was
// replayed with status 0: an ESC key before an end by --sweeps (the replay
// stopped at the ESC and re-recorded "end 300 esc"), and "end 1000 esc"
// with no ESC (all 1000 passes ran).  The key buffer reads one code a pass,
// in order: a code is read at its pass, or a pass after the code before it.
TEST(RunRecord, KeysAndTheEndMustTellOneStory) {
    const std::string head = "particulas record 1\r\nseed 4\r\n";
    struct Case {
        std::string keys_and_end;
        int line;            // 0: a good record
        const char* reason;  // the start of it
    };
    const Case cases[] = {
        {"key 300 27\r\nend 1000 sweeps\r\n", 4,
         "the ESC of line 3 is read at pass 300 and ends the run there: 'end 300 esc' is expected, not "
         "'end 1000 sweeps'"},
        {"key 300 27\r\nend 1000 esc\r\n", 4, "the ESC of line 3 is read at pass 300 and ends the run there"},
        {"key 300 27\r\nend 300 window\r\n", 4, "the ESC of line 3 is read at pass 300"},
        {"end 1000 esc\r\n", 3,
         "'end 1000 esc' says that ESC ended the run, but no ESC (code 27) is read at pass 1000"},
        {"key 300 72\r\nend 1000 esc\r\n", 4, "'end 1000 esc' says that ESC ended the run"},
        {"key 300 27\r\nkey 301 72\r\nend 301 sweeps\r\n", 4,
         "pass 301 comes after the ESC of line 3, read at pass 300, which ended the run there"},
        {"key 300 27\r\nkey 300 72\r\nkey 300 27\r\nend 300 esc\r\n", 0, ""},  // came with it, never read
        // Three codes ahead of it in the buffer: the ESC is read at pass 4.
        {"key 1 120\r\nkey 1 120\r\nkey 1 120\r\nkey 1 27\r\nend 4 esc\r\n", 0, ""},
        {"key 1 120\r\nkey 1 120\r\nkey 1 120\r\nkey 1 27\r\nend 1 esc\r\n", 7, "'end 1 esc' says that ESC"},
        {"key 1 120\r\nkey 1 120\r\nkey 1 120\r\nkey 1 27\r\nend 2 sweeps\r\n", 0, ""},  // never read
        {"key 1 120\r\nkey 1 120\r\nkey 1 120\r\nkey 1 27\r\nkey 3 72\r\nend 3 signal\r\n", 0, ""},
        {"key 1 120\r\nkey 1 120\r\nkey 1 120\r\nkey 1 27\r\nkey 5 72\r\nend 5 signal\r\n", 7,
         "pass 5 comes after the ESC of line 6, read at pass 4"},
        // A key without a character code: its scan code is read on a pass of
        // its own, and a scan code of 27 ends the run as ESC does.
        {"key 5 0\r\nkey 5 27\r\nend 6 esc\r\n", 0, ""},
        {"key 5 0\r\nkey 5 27\r\nend 100 sweeps\r\n", 5, "the ESC of line 4 is read at pass 6"},
        // Events among the keys tell the same story: they are applied in
        // the poll of their pass, before its code is read, the ESC's too,
        // and are no ESC themselves.
        {"key 300 27\r\nheat 300\r\nend 1000 sweeps\r\n", 5,
         "the ESC of line 3 is read at pass 300 and ends the run there: 'end 300 esc' is expected, not "
         "'end 1000 sweeps'"},
        {"heat 1000\r\nend 1000 esc\r\n", 4,
         "'end 1000 esc' says that ESC ended the run, but no ESC (code 27) is read at pass 1000"},
        {"key 300 27\r\ncool 300\r\nheat 300\r\nend 300 esc\r\n", 0, ""},
        {"key 1 120\r\nkey 1 120\r\nkey 1 120\r\nkey 1 27\r\nheat 4\r\nend 4 esc\r\n", 0, ""},
        {"key 1 120\r\nkey 1 120\r\nkey 1 120\r\nkey 1 27\r\ncool 5\r\nend 5 sweeps\r\n", 7,
         "pass 5 comes after the ESC of line 6, read at pass 4"},
        {"heat 1\r\nend 0 signal\r\n", 4, "the run ends at pass 0, before the key or event of pass 1"},
    };
    for (const Case& c : cases) {
        const RecordParse parse = parse_run_record(head + c.keys_and_end);
        EXPECT_EQ(parse.line, c.line) << c.keys_and_end << "\n" << parse.reason;
        EXPECT_EQ(parse.reason.rfind(c.reason, 0), 0u) << c.keys_and_end << "\ngot: " << parse.reason;
    }
}

// A byte-order mark at the start, as some editors write on saving, and a
// comment of any length are passed over.
TEST(RunRecord, AByteOrderMarkAndLongCommentsAreFree) {
    const RecordParse parse = parse_run_record("\xEF\xBB\xBFparticulas record 1\r\nseed 4\r\n# " +
                                               std::string(100000, 'x') + "\r\nkey 2 72\r\nend 9 sweeps\r\n");
    ASSERT_EQ(parse.line, 0) << parse.reason;
    EXPECT_EQ(parse.record.keys.size(), 1u);
    EXPECT_EQ(parse.record.end_pass, 9);
}

// Whatever the run reads, the record it leaves is good and ends as the
// run did: keys waiting in the buffer, an ESC behind them, a key without a
// character code whose scan code is 27, an end before a key was read.
class RecordedRun : public testing::InScratchFolder {
protected:
    RecordParse record_run(const std::map<long, std::vector<std::uint8_t>>& keys, long max_passes,
                           const std::map<long, std::vector<GasEvent>>& events = {}) {
        RunSettings settings;
        settings.seconds = 9;
        for (const auto& [pass, codes] : keys) settings.keys.push_back({pass, codes});
        for (const auto& [pass, these] : events) settings.keys.push_back({pass, {}, these});
        settings.sweeps = max_passes;
        settings.record = "rec.txt";
        settings.messages = nullptr;
        settings.seen = false;
        particulas::Run run(std::move(settings), plain_sweep);
        EXPECT_TRUE(run.start(0));
        while (run.pass()) {
        }
        run.finish();
        return parse_run_record(read_file("rec.txt"));
    }
};

TEST_F(RecordedRun, EveryRecordTheRunWritesIsGood) {
    struct Case {
        std::map<long, std::vector<std::uint8_t>> keys;
        long max_passes;
        long end_pass;
        RunEndCause cause;
    };
    const Case cases[] = {
        {{{1, {'x', 'x', 'x', 27, 'H'}}}, 20, 4, RunEndCause::esc},
        {{{1, {'x', 'x', 'x', 27}}}, 2, 2, RunEndCause::sweeps},
        {{{5, {0, 27}}, {9, {27}}}, 20, 6, RunEndCause::esc},
        {{{2, {0, 72, 'I'}}, {3, {27}}}, 20, 5, RunEndCause::esc},
        {{{2, {'h'}}}, 4, 4, RunEndCause::sweeps},
    };
    for (const Case& c : cases) {
        const RecordParse parse = record_run(c.keys, c.max_passes);
        ASSERT_EQ(parse.line, 0) << parse.reason << "\n" << read_file("rec.txt");
        EXPECT_EQ(parse.record.end_pass, c.end_pass) << read_file("rec.txt");
        EXPECT_EQ(parse.record.end_cause, c.cause) << read_file("rec.txt");
    }
}

// With events among the keys too: those of the ESC's pass are applied and
// recorded before its code is read, none after it, and the record's end
// is the ESC's.
TEST_F(RecordedRun, EveryRecordTheRunWritesWithEventsIsGood) {
    struct Case {
        std::map<long, std::vector<GasEvent>> events;
        std::size_t recorded;  // the events the record holds
    };
    const Case cases[] = {
        {{{2, {GasEvent::cool}}, {4, {GasEvent::heat, GasEvent::cool}}}, 3},
        {{{5, {GasEvent::heat}}}, 0},
        {{{1, {GasEvent::heat}}, {4, {GasEvent::cool}}, {6, {GasEvent::heat}}}, 2},
    };
    for (const Case& c : cases) {
        // Three codes ahead of the ESC: it is read at pass 4.
        const RecordParse parse = record_run({{1, {'x', 'x', 'x', 27}}}, 20, c.events);
        const std::string text = read_file("rec.txt");
        ASSERT_EQ(parse.line, 0) << parse.reason << "\n" << text;
        EXPECT_EQ(parse.record.end_pass, 4) << text;
        EXPECT_EQ(parse.record.end_cause, RunEndCause::esc) << text;
        EXPECT_EQ(parse.record.events.size(), c.recorded) << text;
    }
}

// Fault: a paced run stopped by a signal before its first pass wrote
// "end 0 signal", which the replay refused ("'end PASS HOW' is expected,
// with PASS a whole number from 1 on").  A run stopped from outside before
// its first pass (a signal, its window closed) ends at pass 0, and its
// record replays as no pass, to the same empty files and the same record.
// An ESC or --sweeps never ends a run before its first pass.
TEST_F(RecordedRun, ARunStoppedBeforeItsFirstPassReplaysAsNoPass) {
    for (const RunEndCause cause : {RunEndCause::signal, RunEndCause::window}) {
        SCOPED_TRACE(cause_name(cause));
        RunSettings settings;
        settings.seconds = 9;
        settings.record = "rec.txt";
        settings.messages = nullptr;
        particulas::Run first(std::move(settings), plain_sweep);
        ASSERT_TRUE(first.start(0));
        first.stop(cause, "a stop");
        first.finish();
        const RecordParse parse = parse_run_record(read_file("rec.txt"));
        ASSERT_EQ(parse.line, 0) << parse.reason << "\n" << read_file("rec.txt");
        EXPECT_EQ(parse.record.end_pass, 0);

        RunSettings again;
        again.replay = parse.record;
        again.record = "again.txt";
        again.messages = nullptr;
        particulas::Run replay(std::move(again), plain_sweep);
        ASSERT_TRUE(replay.start(0));
        EXPECT_FALSE(replay.pass()) << "a pass ran";
        replay.finish();
        EXPECT_EQ(replay.passes(), 0);
        EXPECT_EQ(replay.summary().ended_by, "the end of the record");
        EXPECT_EQ(read_file("again.txt"), read_file("rec.txt"));
        EXPECT_EQ(read_file("pvt.dat"), "");
    }
    for (const char* end : {"end 0 esc", "end 0 sweeps", "end -0 signal"}) {
        const RecordParse parse = parse_run_record(std::string("particulas record 1\nseed 4\n") + end + "\n");
        EXPECT_EQ(parse.line, 3) << end;
        EXPECT_EQ(parse.reason.rfind("'end PASS HOW' is expected", 0), 0u) << end << ": " << parse.reason;
    }
}

// A record read from its file a line at a time reads as its text does.
TEST_F(RecordFileTest, AFileReadsAsItsText) {
    const std::string texts[] = {
        "particulas record 1\r\nseed 42\r\nkey 1 72\r\nkey 300 0\r\nkey 300 73\r\nend 900 sweeps\r\n",
        "\xEF\xBB\xBFparticulas record 1\nseed 7\n# " + std::string(200000, '#') + "\nkey 5 27\nend 5 esc",
        "particulas record 1\r\nseed 4\r\nkey 300 27\r\nend 1000 sweeps\r\n",
        "particulas record 1\r\nseed 4\r\n" + std::string(70000, 'k') + "\r\nend 1 sweeps\r\n",
        "particulas record 1\r\nseed 4\r\n",
        "",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        std::FILE* file = std::fopen("rec.txt", "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        RecordParse parse;
        ASSERT_EQ(read_run_record("rec.txt", 1u << 20, parse, nullptr), ReadOutcome::read);
        const RecordParse expected = parse_run_record(text);
        EXPECT_EQ(parse.line, expected.line);
        EXPECT_EQ(parse.reason, expected.reason);
        EXPECT_EQ(run_record_text(parse.record), run_record_text(expected.record));
    }
    RecordParse parse;
    int error = 0;
    EXPECT_EQ(read_run_record("no-such.txt", 1u << 20, parse, &error), ReadOutcome::failed);
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(read_run_record("/dev/zero", 1u << 20, parse, nullptr), ReadOutcome::too_large);
}

// Fault: a replay of /dev/zero under `ulimit -v 200000`, or of a 40 MB file
// of comments under `ulimit -v 100000`, died on std::bad_alloc (status
// 134): the record was read whole.  Read a line at a time, it takes no
// more memory than its longest line, whatever the file holds.  Read in a
// process of its own whose address space is held to 16 MiB more than it
// has, well under the file's 40 MB.  (Not under AddressSanitizer, whose
// shadow memory takes terabytes of address space.)
TEST_F(RecordFileTest, ALargeFileIsReadInBoundedMemory) {
    if (!testing::kAddressSpaceCanBeHeld) GTEST_SKIP() << "the address space of a sanitized process cannot be held";
    {
        std::FILE* file = std::fopen("comments.txt", "wb");
        const std::string comment = "# " + std::string(97, 'c') + "\r\n";
        for (int n = 0; n < 400000; ++n) std::fwrite(comment.data(), 1, comment.size(), file);
        std::fputs("particulas record 1\r\nseed 3\r\nend 5 sweeps\r\n", file);
        std::fclose(file);
    }
    const int read = in_held_memory(16u << 20, [] {
        RecordParse parse;
        if (read_run_record("comments.txt", 64u << 20, parse, nullptr) != ReadOutcome::read) return 4;
        if (parse.line != 0 || parse.record.end_pass != 5) return 5;
        if (read_run_record("/dev/zero", 64u << 20, parse, nullptr) != ReadOutcome::too_large) return 6;
        return 0;
    });
    EXPECT_EQ(read, 0) << "3: no limit could be set, 4-6: read wrong, 7: out of memory";
}

// Fault: a record within the 64 MiB a record may take held some 7 million
// keys, some 110 MB as a replay holds them, and a replay under a memory
// limit died on std::bad_alloc.  A record holds a million keys and events
// together at most (16 MiB of them): the key or event after those is at
// fault, and the file is read no further, in a process held to 40 MiB more
// than it has.  Events take memory as keys do, so they count with them.
TEST_F(RecordFileTest, ARecordOfMoreKeysThanAReplayHoldsIsRefusedInBoundedMemory) {
    if (!testing::kAddressSpaceCanBeHeld) GTEST_SKIP() << "the address space of a sanitized process cannot be held";
    struct Case {
        const char* first;
        const char* lines[2];  // taken in turn
    };
    const Case cases[] = {
        {"particulas record 1\n", {"key 1 0\n", "key 1 0\n"}},
        {"particulas record 2\n", {"key 1 0\n", "heat 1\n"}},
        {"particulas record 2\n", {"cool 1\n", "heat 1\n"}},
    };
    for (const Case& c : cases) {
        {
            std::FILE* file = std::fopen("keys.txt", "wb");
            std::fputs(c.first, file);
            std::fputs("seed 3\n", file);
            for (int n = 0; n < 7000000; ++n) std::fputs(c.lines[n % 2], file);
            std::fputs("end 1 sweeps\n", file);
            std::fclose(file);
        }
        const int read = in_held_memory(40u << 20, [] {
            RecordParse parse;
            if (read_run_record("keys.txt", 64u << 20, parse, nullptr) != ReadOutcome::read) return 4;
            if (parse.line != 1000003) return 5;
            const char* said =
                "more than 1000000 keys and events: a replay holds every one in memory, and takes no more than that";
            return parse.reason == said ? 0 : 6;
        });
        EXPECT_EQ(read, 0) << c.lines[1] << "3: no limit could be set, 4-6: read wrong, 7: out of memory";

        // A million of them are a record.
        std::string text = std::string(c.first) + "seed 3\n";
        for (int n = 0; n < 1000000; ++n) text += c.lines[n % 2];
        EXPECT_EQ(parse_run_record(text + "end 1 sweeps\n").line, 0) << c.lines[1];
    }
}

TEST_F(RecordFileTest, ARecordThatCannotBeWrittenIsNamedOnce) {
    testing::CaughtMessages messages;
    faults.messages = messages.file();
    open_record(record, faults, "no/such/folder/rec.txt", 1);
    record_keys(record, faults, 1, {72});
    close_record(record, faults, 2, RunEndCause::sweeps);
    EXPECT_TRUE(faults.failed);
    EXPECT_EQ(messages.said(), "particulas: cannot write no/such/folder/rec.txt: No such file or directory; "
                               "the run goes on without it\n");
    EXPECT_TRUE(record.file.failed());
}

}  // namespace
}  // namespace particulas
