// The record of a run: what the writer leaves on disk reads back as the
// run it recorded, and a record at fault is named by its line and what
// that line should have held.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "6-run/run_record.h"
#include "tests/support/caught_messages.h"
#include "tests/support/scratch_folder.h"

namespace particulas {
namespace {

using testing::read_file;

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
    for (RunEndCause cause : {RunEndCause::esc, RunEndCause::sweeps, RunEndCause::window, RunEndCause::signal}) {
        RunRecord r;
        r.seed = 65535;
        r.end_pass = 7;
        r.end_cause = cause;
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
        {"particulas record 2\n", 1, "this is a record of version 2, and this program reads version 1 only"},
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
        {head + "key 20 72\r\nend 10 esc\r\n", 4, "the run ends at pass 10, before the key of pass 20"},
        {head + "seed 5\r\n", 3, "a key ('key PASS CODE') or the end"},
        {head + "end 10 esc\r\nkey 11 72\r\n", 4, "nothing but comments may follow the end line"},
        {head + "key 99999999999999999999 72\r\n", 3, "'key PASS CODE' is expected"},
    };
    for (const Case& c : cases) {
        const RecordParse parse = parse_run_record(c.text);
        EXPECT_EQ(parse.line, c.line) << c.text << "\n" << parse.reason;
        EXPECT_EQ(parse.reason.rfind(c.reason, 0), 0u) << c.text << "\ngot: " << parse.reason;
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
