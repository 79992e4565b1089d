/*
 * Drives the pass loop over a gas started from a fixed seed and checks what it leaves in the gas,
 * on disk and in the optional box snapshot, readings and progress. Tests schedule key codes by
 * pass, call the fixture's run(), then look at the results. The loop's counters live in the gas,
 * so successive run() calls on one gas continue each other. Comparisons between two runs restart
 * from a saved copy of the gas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "4-view/header.h"
#include "6-run/table_file.h"
#include "3-canvas/graphics.h"
#include "2-sim/init.h"
#include "6-run/run_loop.h"
#include "2-sim/step.h"
#include "tests/support/gas_check.h"
#include "tests/support/scratch_folder.h"
#include "tests/unit/picture_match.h"

namespace particulas {
namespace {

namespace fs = std::filesystem;

// The gas is one static object shared by the tests, so SetUp must reset it before each. The three
// pointers start null, which leaves those outputs out; a test that wants one points it at its own
// object before calling run().
class RunLoop : public testing::InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        gas = Gas{};
        init_gas(gas, 11);
        files.messages = nullptr;
    }
    // Returns the number of passes made. The default of 0 sets no limit, so such a run needs an
    // ESC among its keys to end.
    long run(long max_passes = 0) {
        RunIO io{keyboard, files, box, readings, progress};
        RunOptions options;
        options.max_passes = max_passes;
        return run_passes(gas, plain_sweep, io, options).passes;
    }
    static inline Gas gas;
    Keyboard keyboard;
    DataFiles files;
    BoxSnapshot* box = nullptr;
    Readings* readings = nullptr;
    RunProgress* progress = nullptr;
};

// All three codes are due at pass 1 but are read at passes 1, 2 and 3. Each sweep adds 1000 to
// tempo, so 3000 shows that the ESC's own pass still swept.
TEST_F(RunLoop, OneCodePerPassAndEscEndsAfterThatPassSweep) {
    keyboard.schedule(1, {'H', 'h', 27});
    EXPECT_EQ(run(), 3);
    EXPECT_TRUE(fs::exists("VEL_0.DAT"));
    EXPECT_TRUE(fs::exists("VEL_1.DAT"));
    EXPECT_EQ(gas.numero_arquivo, 2);
    EXPECT_EQ(gas.tempo, 3000) << "three sweeps, none after ESC";
    EXPECT_EQ(gas.opcao, 27);
}

// The 0 and the scan code after it take a pass each: 72 is read at pass 2, 73 at pass 4, 80 at
// pass 6 and 'x' at pass 7, so eight passes drain the buffer.
TEST_F(RunLoop, KeysWithoutACharacterCodeActThroughTheirScanCode) {
    keyboard.schedule(1, {0, 72, 0, 73, 0, 80, 'x'});  // Up, PgUp, Down, x
    const double before = gas.Vtruvan;
    EXPECT_EQ(run(8), 8);
    EXPECT_TRUE(fs::exists("VEL_0.DAT")) << "Up acts as H";
    EXPECT_EQ(gas.Vtruvan, -before) << "PgUp acts as I";
    EXPECT_EQ(gas.numero_arquivo, 1);
}

// Both codes are due at pass 4, the last one allowed. 'I' is read there and turns Vtruvan round,
// while the ESC behind it would need a fifth pass.
TEST_F(RunLoop, TheLastPassStillHandlesItsKey) {
    keyboard.schedule(4, {'I'});
    keyboard.schedule(4, {27});
    const double before = gas.Vtruvan;
    EXPECT_EQ(run(4), 4);
    EXPECT_EQ(gas.Vtruvan, -before);
}

// The number names the file first and is then raised: 32767 wraps to -32768, which names the
// second file and becomes -32767.
TEST_F(RunLoop, TheHistogramCounterIsSixteenBits) {
    gas.numero_arquivo = 32767;
    keyboard.schedule(1, {'h', 'h'});
    run(2);
    EXPECT_TRUE(fs::exists("VEL_32767.DAT"));
    EXPECT_TRUE(fs::exists("VEL_-32768.DAT"));
    EXPECT_EQ(gas.numero_arquivo, -32767);
}

TEST_F(RunLoop, RecordsComeEvery200SweepsWhateverTheKeys) {
    open_data_files(files);
    // Passes 1, 38, 75 and so on to 445: thirteen keys, none of them on a measurement pass.
    for (long pass = 1; pass <= 450; pass += 37) keyboard.schedule(pass, {'H'});
    run(450);
    close_data_files(files);
    EXPECT_EQ(gas.k, 2);
    // tempo starts again at each measurement: the 50 sweeps after pass 400 give 50 * 1000.
    EXPECT_EQ(gas.tempo, 50000);
    const std::string pvt = testing::read_file("pvt.dat");
    EXPECT_EQ(std::count(pvt.begin(), pvt.end(), '\n'), 2);
}

// Each measurement reaches the readings as the files have it, and the pass
// under way is kept; neither changes what the run does.
TEST_F(RunLoop, ReadingsAndProgressFollowTheRunWithoutChangingIt) {
    const Gas start = gas;
    open_data_files(files);
    run(450);
    close_data_files(files);
    const auto alone = testing::hash_state(gas);
    const std::string pvt = testing::read_file("pvt.dat");

    // Same starting gas as the run alone, so any difference in the file or the final state comes
    // from the two observers.
    gas = start;
    Readings kept;
    RunProgress where;
    readings = &kept;
    progress = &where;
    open_data_files(files);
    EXPECT_EQ(run(450), 450);
    close_data_files(files);
    EXPECT_EQ(testing::read_file("pvt.dat"), pvt);
    EXPECT_EQ(testing::hash_state(gas), alone);

    EXPECT_EQ(where.pass, 450);
    EXPECT_EQ(kept.count, 2);
    EXPECT_EQ(kept.last.k, 2);
    EXPECT_EQ(kept.last.pass, 400);
    EXPECT_EQ(kept.last.PVT, gas.PVT);
    ASSERT_EQ(kept.history.size(), 2u);
    EXPECT_EQ(kept.history.back().P, kept.last.P);
}

// While a window opens the run goes on with its writes held: nothing
// reaches the disk, and once the files are open the held writes make them
// byte for byte what a run that wrote at once makes.
TEST_F(RunLoop, HeldWritesMakeTheFilesOfARunThatWroteAtOnce) {
    const Gas start = gas;
    // Makes one run in a folder of its own and returns its files as name to bytes, so that
    // comparing two maps checks the names as well as the contents.
    auto files_of_run = [&](const fs::path& where, bool held) {
        fs::create_directory(where);
        fs::current_path(where);
        gas = start;
        DataFiles out;
        out.messages = nullptr;
        TableFile table;
        RecordFile record;
        auto open_all = [&] {
            open_data_files(out);
            open_table(table, out, "table.csv");
            open_record(record, out, "keys.rec", 11);
        };
        if (held) {
            // Nothing is open during a held run: the table and record are handed to the loop still
            // closed, and their lines must wait with the rest.
            out.holding = true;
        } else {
            open_all();
        }
        Keyboard keys;
        keys.schedule(1, {'H'});
        // 'I' is read at pass 250 and 'h' at 251; with the 'H' of pass 1 that makes two
        // histograms.
        keys.schedule(250, {'I', 'h'});
        Readings kept;
        RunIO io{keys, out, nullptr, &kept};
        io.table = &table;
        io.record = &record;
        RunOptions options;
        options.max_passes = 650;
        run_passes(gas, plain_sweep, io, options);
        if (held) {
            EXPECT_TRUE(fs::is_empty(".")) << "a held write reached the disk";
            // The files must be open before write_held, which needs somewhere to put the lines,
            // and both come before the closing below.
            open_all();
            write_held(out);
            EXPECT_FALSE(out.holding);
            EXPECT_TRUE(out.held.empty());
        }
        close_data_files(out);
        close_table(table, out);
        close_record(record, out, 650, RunEndCause::sweeps);
        EXPECT_FALSE(out.failed);
        std::map<std::string, std::string> bytes;
        for (const auto& entry : fs::directory_iterator(".")) {
            bytes[entry.path().filename().string()] = testing::read_file(entry.path());
        }
        // Back to the scratch folder, since the next call creates its folder by a relative path.
        fs::current_path(folder_);
        return bytes;
    };
    const auto at_once = files_of_run("at-once", false);
    const auto held = files_of_run("held", true);
    EXPECT_EQ(at_once.size(), 6u) << "pressao.dat, pvt.dat, two histograms, the table, the record";
    EXPECT_EQ(held, at_once);
}

// A picture drawn from the snapshot: the header, and the box as the last
// redraw pass kept it.
std::unique_ptr<Graphics> picture_of(const BoxSnapshot& kept) {
    auto picture = std::make_unique<Graphics>();
    initgraph(*picture, nullptr, nullptr, "");
    draw_header(*picture);
    redraw_box(*picture, kept);
    return picture;
}

// Both bounds are inclusive, and pixels is indexed by row first.
bool box_is_blank(const Graphics& picture) {
    for (int row = 98; row <= 407; ++row)
        for (int col = 98; col <= 402; ++col)
            if (picture.pixels[row][col] != 0) return false;
    return true;
}

TEST_F(RunLoop, TheBoxIsFirstKeptAtTheTenthPass) {
    static BoxSnapshot kept;
    box = &kept;
    run(9);
    EXPECT_EQ(kept.taken, 0u);
    EXPECT_TRUE(box_is_blank(*picture_of(kept)));
    EXPECT_EQ(gas.h, 9);
    // One more pass in a separate call is the tenth, because the count h is kept in the gas: it
    // stood at 9 and returns to 0 with the redraw.
    run(1);
    EXPECT_EQ(kept.taken, 1u);
    EXPECT_FALSE(box_is_blank(*picture_of(kept)));
    EXPECT_EQ(gas.h, 0);
}

// The picture shown, or written at the end, is the gas as the last redraw
// pass found it, however many passes came after: a picture drawn from the
// state at the end (or at any pass but the redraw) differs from it.
TEST_F(RunLoop, ThePictureIsTheLastRedrawPassesGasNotALaterOne) {
    static BoxSnapshot kept;
    box = &kept;
    static Gas at_redraw;
    // Pass 20 keeps the gas as 19 sweeps left it.
    for (long pass = 1; pass <= 25; ++pass) {
        // Copied before the pass runs, so a snapshot taken after that pass's sweep would not
        // match.
        if (pass == 20) at_redraw = gas;
        run(1);
    }
    ASSERT_EQ(kept.taken, 2u);
    auto expected = std::make_unique<Graphics>();
    initgraph(*expected, nullptr, nullptr, "");
    draw_header(*expected);
    redraw_box(*expected, at_redraw);
    EXPECT_TRUE(testing::pictures_equal(*picture_of(kept), *expected, "last_redraw_pass"));

    // A control: the gas five passes after the redraw must draw differently, or the match above
    // would prove nothing.
    auto at_end = std::make_unique<Graphics>(*expected);
    redraw_box(*at_end, gas);
    EXPECT_NE(std::memcmp(at_end->pixels, expected->pixels, sizeof expected->pixels), 0)
        << "the gas at the end draws the same picture: this test could not tell the two apart";
}

}  // namespace
}  // namespace particulas
