// The run object: its passes and their keys, its ends, its files and its
// picture, driven pass by pass as any front end drives it.
#include "6-run/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "2-sim/init.h"
#include "2-sim/step.h"
#include "4-view/header.h"
#include "3-canvas/graphics.h"
#include "tests/support/gas_check.h"
#include "tests/support/scratch_folder.h"
#include "tests/unit/picture_match.h"

namespace particulas {
namespace {

namespace fs = std::filesystem;

// A run of seed 11 with the plain step, its files in the current folder,
// its messages kept to itself.
RunSettings seed11(long sweeps = 0, std::vector<ScriptedKey> keys = {}) {
    RunSettings settings;
    settings.seconds = 11;
    settings.sweeps = sweeps;
    settings.keys = std::move(keys);
    settings.messages = nullptr;
    settings.seen = false;
    return settings;
}

std::unique_ptr<particulas::Run> started(RunSettings settings) {
    auto run = std::make_unique<particulas::Run>(std::move(settings), plain_sweep);
    EXPECT_TRUE(run->start(0));
    return run;
}

// Passes until the run ends; the passes it ran.
long run_out(Run& run) {
    while (run.pass()) {
    }
    return run.passes();
}

// Every file of the current folder, by name.
std::map<std::string, std::string> files_here() {
    std::map<std::string, std::string> bytes;
    for (const auto& entry : fs::directory_iterator(".")) {
        bytes[entry.path().filename().string()] = testing::read_file(entry.path());
    }
    return bytes;
}

class RunTest : public testing::InScratchFolder {};

TEST_F(RunTest, OneCodePerPassAndEscEndsAfterThatPassSweep) {
    auto run = started(seed11(0, {{1, {'H', 'h', 27}}}));
    EXPECT_EQ(run_out(*run), 3);
    EXPECT_TRUE(fs::exists("VEL_0.DAT"));
    EXPECT_TRUE(fs::exists("VEL_1.DAT"));
    EXPECT_EQ(run->gas().numero_arquivo, 2);
    EXPECT_EQ(run->gas().tempo, 3000) << "three sweeps, none after ESC";
    EXPECT_EQ(run->gas().opcao, 27);
    EXPECT_EQ(run->end().cause, RunEndCause::esc);
    EXPECT_EQ(run->end().ended_by, "ESC");
    EXPECT_FALSE(run->pass()) << "an ended run runs no more";
    EXPECT_EQ(run->passes(), 3);
}

TEST_F(RunTest, KeysWithoutACharacterCodeActThroughTheirScanCode) {
    auto run = started(seed11(8, {{1, {0, 72, 0, 73, 0, 80, 'x'}}}));  // Up, PgUp, Down, x
    const double before = run->gas().Vtruvan;
    EXPECT_EQ(run_out(*run), 8);
    EXPECT_TRUE(fs::exists("VEL_0.DAT")) << "Up acts as H";
    EXPECT_EQ(run->gas().Vtruvan, -before) << "PgUp acts as I";
    EXPECT_EQ(run->gas().numero_arquivo, 1);
}

TEST_F(RunTest, TheLastPassStillHandlesItsKey) {
    auto run = started(seed11(4, {{4, {'I'}}, {4, {27}}}));
    const double before = run->gas().Vtruvan;
    EXPECT_EQ(run_out(*run), 4);
    EXPECT_EQ(run->gas().Vtruvan, -before);
    EXPECT_EQ(run->end().cause, RunEndCause::sweeps) << "the ESC behind the I is never read";
}

TEST_F(RunTest, TheHistogramCounterIsSixteenBits) {
    auto run = started(seed11(2, {{1, {'h', 'h'}}}));
    run->gas().numero_arquivo = 32767;
    run_out(*run);
    EXPECT_TRUE(fs::exists("VEL_32767.DAT"));
    EXPECT_TRUE(fs::exists("VEL_-32768.DAT"));
    EXPECT_EQ(run->gas().numero_arquivo, -32767);
}

TEST_F(RunTest, RecordsComeEvery200SweepsWhateverTheKeys) {
    std::vector<ScriptedKey> keys;
    for (long pass = 1; pass <= 450; pass += 37) keys.push_back({pass, {'H'}});
    auto run = started(seed11(450, keys));
    run_out(*run);
    run->finish();
    EXPECT_EQ(run->gas().k, 2);
    EXPECT_EQ(run->gas().tempo, 50000);
    const std::string pvt = testing::read_file("pvt.dat");
    EXPECT_EQ(std::count(pvt.begin(), pvt.end(), '\n'), 2);
}

// Each measurement reaches the readings as the files have it; neither the
// readings nor the table and the record change what the run does.
TEST_F(RunTest, ReadingsTableAndRecordFollowTheRunWithoutChangingIt) {
    auto alone = started(seed11(450));
    run_out(*alone);
    alone->finish();
    const std::string pvt = testing::read_file("pvt.dat");

    fs::create_directory("with");
    fs::current_path("with");
    RunSettings settings = seed11(450);
    settings.table = "table.csv";
    settings.record = "keys.rec";
    auto run = started(std::move(settings));
    EXPECT_EQ(run_out(*run), 450);
    run->finish();
    EXPECT_EQ(testing::read_file("pvt.dat"), pvt);
    EXPECT_EQ(testing::hash_state(run->gas()), testing::hash_state(alone->gas()));

    const Readings& kept = run->readings();
    EXPECT_EQ(kept.count, 2);
    EXPECT_EQ(kept.last.k, 2);
    EXPECT_EQ(kept.last.pass, 400);
    EXPECT_EQ(kept.last.PVT, run->gas().PVT);
    ASSERT_EQ(kept.history.size(), 2u);
    EXPECT_EQ(kept.history.back().P, kept.last.P);
}

// While a window opens the run goes on with its writes held: nothing
// reaches the disk, and once the files are open the held writes make them
// byte for byte what a run that wrote at once makes.
TEST_F(RunTest, HeldWritesMakeTheFilesOfARunThatWroteAtOnce) {
    auto files_of_run = [&](const fs::path& where, bool held) {
        fs::create_directory(where);
        fs::current_path(where);
        RunSettings settings = seed11(650, {{1, {'H'}}, {250, {'I', 'h'}}});
        settings.table = "table.csv";
        settings.record = "keys.rec";
        settings.hold_files = held;
        auto run = started(std::move(settings));
        run_out(*run);
        if (held) {
            EXPECT_TRUE(fs::is_empty(".")) << "a held write reached the disk";
            EXPECT_TRUE(run->open_files());
        }
        run->finish();
        EXPECT_FALSE(run->files_failed());
        const auto bytes = files_here();
        fs::current_path(folder_);
        return bytes;
    };
    const auto at_once = files_of_run("at-once", false);
    const auto held = files_of_run("held", true);
    EXPECT_EQ(at_once.size(), 6u) << "pressao.dat, pvt.dat, two histograms, the table, the record";
    EXPECT_EQ(held, at_once);
}

// A run whose window never opens drops its held writes: no file is touched.
TEST_F(RunTest, HeldWritesOfARunThatNeverOpensItsFilesAreDropped) {
    RunSettings settings = seed11(450, {{1, {'H'}}});
    settings.record = "keys.rec";
    settings.hold_files = true;
    {
        auto run = started(std::move(settings));
        run_out(*run);
        run->finish();
    }
    EXPECT_TRUE(fs::is_empty("."));
}

// How each run ends: its last pass, the cause its record keeps, and the
// summary's words for it.
TEST_F(RunTest, EachEndHasItsCauseAndItsWords) {
    RunRecord record;
    record.seed = 11;
    record.keys = {{2, 'I'}};
    record.end_pass = 6;
    record.end_cause = RunEndCause::signal;
    struct Case {
        const char* name;
        long sweeps;
        std::vector<ScriptedKey> keys;
        bool replay;
        long stop_after;  // 0: never stopped from outside
        RunEnd end;
    };
    const Case cases[] = {
        {"ESC", 0, {{3, {27}}}, false, 0, {3, RunEndCause::esc, "ESC"}},
        {"--sweeps", 5, {}, false, 0, {5, RunEndCause::sweeps, "--sweeps"}},
        {"ESC on the last pass", 5, {{5, {27}}}, false, 0, {5, RunEndCause::esc, "ESC"}},
        {"the record's end", 0, {}, true, 0, {6, RunEndCause::signal, "the end of the record"}},
        {"--sweeps before the record's end", 4, {}, true, 0, {4, RunEndCause::sweeps, "--sweeps"}},
        {"--sweeps past the record's end", 9, {}, true, 0, {6, RunEndCause::signal, "the end of the record"}},
        {"stopped from outside", 0, {}, false, 2, {2, RunEndCause::window, "closing the window"}},
        {"stopped before any pass", 0, {}, false, -1, {0, RunEndCause::window, "closing the window"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSettings settings = seed11(c.sweeps, c.keys);
        if (c.replay) settings.replay = record;
        auto run = std::make_unique<particulas::Run>(std::move(settings), [](Gas&) { return false; });
        ASSERT_TRUE(run->start(0));
        if (c.stop_after < 0) run->stop(RunEndCause::window, "closing the window");
        while (run->pass()) {
            if (run->passes() == c.stop_after) run->stop(RunEndCause::window, "closing the window");
        }
        EXPECT_EQ(run->end().passes, c.end.passes);
        EXPECT_EQ(run->end().cause, c.end.cause);
        EXPECT_EQ(run->end().ended_by, c.end.ended_by);
        run->stop(RunEndCause::signal, "SIGTERM");
        EXPECT_EQ(run->end().ended_by, c.end.ended_by) << "the first end stays";
        run->finish();
    }
}

// The record of a run ends with the end the run had, and a replay of it
// runs again to the same files.
TEST_F(RunTest, AReplayOfItsRecordWritesTheSameFiles) {
    auto original = [&](const char* where) {
        fs::create_directory(where);
        fs::current_path(where);
        RunSettings settings = seed11(0, {{3, {'H'}}, {210, {'I'}}, {330, {0, 72}}});
        settings.record = "../rec.txt";
        auto run = started(std::move(settings));
        while (run->pass() && run->passes() < 420) {
        }
        run->stop(RunEndCause::signal, "SIGTERM");
        run->finish();
        auto bytes = files_here();
        fs::current_path(folder_);
        return bytes;
    };
    const auto first = original("first");
    const RecordParse parse = parse_run_record(testing::read_file("rec.txt"));
    ASSERT_EQ(parse.line, 0) << parse.reason;
    EXPECT_EQ(parse.record.end_pass, 420);
    EXPECT_EQ(parse.record.end_cause, RunEndCause::signal);

    fs::create_directory("again");
    fs::current_path("again");
    RunSettings settings;
    settings.replay = parse.record;
    settings.messages = nullptr;
    auto replay = started(std::move(settings));
    run_out(*replay);
    replay->finish();
    EXPECT_EQ(replay->end().ended_by, "the end of the record");
    EXPECT_EQ(files_here(), first);
}

// An ESC waiting in the key buffer makes the next pass due at once, paused
// or not; without it a paused run has no pass due.
TEST_F(RunTest, AnEscWaitingMakesThePassDueAtOnce) {
    RunSettings settings = seed11(0, {{3, {27}}});
    settings.pace = 1;
    auto run = started(std::move(settings));
    EXPECT_TRUE(run->pass_due(0)) << "the first pass comes at once";
    run->pass();
    EXPECT_FALSE(run->pass_due(0.5));
    EXPECT_TRUE(run->pass_due(1.0));
    run->take_front_key(FrontKey::Pause, 1.0);
    EXPECT_TRUE(std::isinf(run->next_pass_at(1000)));
    run->pass();  // the scripted ESC enters at the key poll of pass 3 ...
    run->pass();
    EXPECT_TRUE(run->ended());
}

TEST_F(RunTest, TheRunDueByNowRunsNoMoreThanAsked) {
    auto run = started(seed11(30));
    EXPECT_EQ(run->run_due(0, 12), 12) << "flat out, every pass is due";
    EXPECT_EQ(run->run_due(0, 100), 18) << "the run ends at its last pass";
    EXPECT_EQ(run->run_due(0, 100), 0);
}

TEST_F(RunTest, ASecondRunInTheFolderDoesNotStart) {
    auto first = started(seed11());
    particulas::Run second(seed11(), plain_sweep);
    EXPECT_FALSE(second.start(0));
    first->finish();
}

// The summary: the run's passes and end, its seed and where it came from,
// and the files it wrote whole.
TEST_F(RunTest, TheSummaryNamesTheSeedAndTheFilesWritten) {
    RunSettings settings = seed11(300, {{1, {'H', 'H'}}});
    settings.seconds.reset();
    settings.table = "gas.csv";
    settings.record = "rec.txt";
    fs::create_directory("rec.txt");
    auto run = started(std::move(settings));
    run_out(*run);
    run->finish();
    const RunSummary summary = run->summary();
    EXPECT_EQ(summary.passes, 300);
    EXPECT_EQ(summary.ended_by, "--sweeps");
    EXPECT_EQ(summary.seed, run->seed());
    EXPECT_EQ(summary.seed_from, "the clock; --seed " + std::to_string(run->seed()) + " draws this gas again");
    EXPECT_EQ(summary.files, (std::vector<std::string>{"pressao.dat", "pvt.dat", "VEL_0.DAT VEL_1.DAT", "gas.csv"}))
        << "the record could not be written";
    EXPECT_EQ(run->failing_files(), std::vector<std::string>{"rec.txt"});
    EXPECT_EQ(summary.readings->count, 1);
}

bool box_is_blank(const Graphics& picture) {
    for (int row = 98; row <= 407; ++row)
        for (int col = 98; col <= 402; ++col)
            if (picture.pixels[row][col] != 0) return false;
    return true;
}

RunSettings seen(RunSettings settings) {
    settings.seen = true;
    return settings;
}

TEST_F(RunTest, TheBoxIsFirstKeptAtTheTenthPass) {
    auto run = started(seen(seed11()));
    for (int n = 0; n < 9; ++n) run->pass();
    EXPECT_EQ(run->box_taken(), 0u);
    EXPECT_TRUE(box_is_blank(run->picture()));
    EXPECT_EQ(run->gas().h, 9);
    run->pass();
    EXPECT_EQ(run->box_taken(), 1u);
    EXPECT_FALSE(box_is_blank(run->picture()));
    EXPECT_EQ(run->gas().h, 0);
}

// The picture shown, or written at the end, is the gas as the last redraw
// pass found it, however many passes came after: a picture drawn from the
// state at the end (or at any pass but the redraw) differs from it.
TEST_F(RunTest, ThePictureIsTheLastRedrawPassesGasNotALaterOne) {
    auto run = started(seen(seed11()));
    auto at_redraw = std::make_unique<Gas>();
    // Pass 20 keeps the gas as 19 sweeps left it.
    for (long pass = 1; pass <= 25; ++pass) {
        if (pass == 20) *at_redraw = run->gas();
        run->pass();
    }
    ASSERT_EQ(run->box_taken(), 2u);
    auto expected = std::make_unique<Graphics>();
    initgraph(*expected, nullptr, nullptr, "");
    draw_header(*expected);
    redraw_box(*expected, *at_redraw);
    EXPECT_TRUE(testing::pictures_equal(run->picture(), *expected, "last_redraw_pass"));

    auto at_end = std::make_unique<Graphics>(*expected);
    redraw_box(*at_end, run->gas());
    EXPECT_NE(std::memcmp(at_end->pixels, expected->pixels, sizeof expected->pixels), 0)
        << "the gas at the end draws the same picture: this test could not tell the two apart";
}

TEST_F(RunTest, NobodySeesThePictureOfARunNotSeen) {
    auto run = started(seed11());
    for (int n = 0; n < 25; ++n) run->pass();
    EXPECT_EQ(run->box_taken(), 0u) << "no box is kept for a picture nobody sees";
}

}  // namespace
}  // namespace particulas
