// The page's run (7-web/page_api.h), natively: driven as a page
// drives it, a few passes per animation frame with keys arriving between
// frames, it must write every golden run's files byte for byte and show its
// picture pixel for pixel, however the passes are cut into frames; and its
// record and table must count the passes of the whole run, not of a frame.
#include <gtest/gtest.h>


#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "7-desktop/cli.h"
#include "6-run/table_file.h"
#include "3-canvas/graphics.h"
#include "4-view/panel.h"
#include "7-web/page_api.h"
#include "6-run/run_record.h"
#include "tests/support/libpng_read.h"
#include "tests/support/scratch_folder.h"
#include "tests/unit/picture_match.h"

namespace particulas {
namespace {

namespace fs = std::filesystem;
using testing::read_file;

const fs::path kGolden = fs::path(PARTICULAS_SOURCE_DIR) / "tests" / "golden";

// The options of a golden case's command line.
Options case_options(const std::string& name) {
    std::ifstream in(kGolden / name / "command");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> arguments;
        for (std::string word; words >> word;) arguments.push_back(word);
        arguments.erase(arguments.begin());  // "particulas"
        const auto parsed = parse_command_line(arguments);
        EXPECT_EQ(parsed.error, "") << name;
        return parsed.options;
    }
    ADD_FAILURE() << name << ": no command line";
    return {};
}

// A picture our PNG encoder wrote, back as colour numbers.
bool read_picture(const fs::path& path, Graphics& screen) {
    const std::vector<std::uint32_t> rgb = testing::libpng_rgb(path.string());
    if (rgb.empty()) return false;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const int colour = testing::palette_number(rgb[static_cast<std::size_t>(y) * kScreenWidth + x]);
            if (colour < 0) return false;
            screen.pixels[y][x] = static_cast<std::uint8_t>(colour);
        }
    }
    return true;
}

struct Frames {
    const char* name;
    std::vector<long> passes;  // passes asked for by successive frames, cycled
};

struct PageCase {
    const char* golden;
    Frames frames;
};

std::string case_name(const ::testing::TestParamInfo<PageCase>& info) {
    std::string name = std::string(info.param.golden) + "_" + info.param.frames.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class PageRunTest : public testing::InScratchFolder, public ::testing::WithParamInterface<PageCase> {};

// The keys of the command line are pressed between the frames, just before
// the key poll of their pass, as a key typed in that frame; the frames are
// cut short at such a pass, as the page's next frame begins there.
TEST_P(PageRunTest, WritesTheGoldenFilesAndShowsTheGoldenPicture) {
    const PageCase& c = GetParam();
    const Options options = case_options(c.golden);
    ASSERT_TRUE(options.seed.has_value());
    // A code as "#N", an event as its name: what the page hands over.
    std::multimap<long, std::string> keys;
    std::vector<RecordedKey> pressed;
    std::vector<RecordedEvent> events;
    for (const ScriptedKey& key : options.keys) {
        for (std::uint8_t code : key.codes) keys.emplace(key.pass, std::string("#").append(std::to_string(code)));
        for (GasEvent event : key.events) keys.emplace(key.pass, gas_event_name(event));
    }
    for (const auto& [pass, name] : keys) {
        if (name[0] == '#') pressed.push_back({pass, static_cast<std::uint8_t>(std::stoi(name.substr(1)))});
        if (name[0] != '#') events.push_back({pass, *gas_event_named(name)});
    }
    // The settings as the page's address gives them.
    std::string settings;
    for (const auto& [name, value] : options.settings_given) {
        if (!settings.empty()) settings.push_back('&');
        settings.append(name).append("=").append(value);
    }

    // Flat out, every pass is due at once: each frame runs as many as it asks for.
    PageRun* run = page_new_run_with_settings(*options.seed, options.sweeps, 0, 1, 0, "run", settings.c_str());
    ASSERT_NE(run, nullptr);
    std::unique_ptr<PageRun, void (*)(PageRun*)> owned(run, page_free_run);
    std::size_t frame = 0;
    long frames_run = 0;
    while (!page_ended(run)) {
        ASSERT_LT(frames_run++, 1000000) << "the run never ends";
        const long next = page_pass(run) + 1;
        for (auto [at, end] = keys.equal_range(next); at != end; ++at) {
            if (at->second == "heat") {
                ASSERT_EQ(page_heat(run), 1);
            } else if (at->second == "cool") {
                ASSERT_EQ(page_cool(run), 1);
            } else {
                ASSERT_EQ(page_key(run, at->second.c_str()), 1);
            }
        }
        keys.erase(next);
        long asked = c.frames.passes[frame++ % c.frames.passes.size()];
        const auto key_ahead = keys.upper_bound(next);
        if (key_ahead != keys.end()) asked = std::min(asked, key_ahead->first - next);
        const long before = page_pass(run);
        const long ran = page_frame(run, 0, asked);
        EXPECT_EQ(page_pass(run), before + ran);
        // Fewer than asked only when the run has ended.
        if (ran < asked) {
            ASSERT_TRUE(page_ended(run)) << "after pass " << page_pass(run);
        }
    }
    EXPECT_EQ(page_frame(run, 0, 10), 0) << "an ended run runs no more";
    EXPECT_EQ(page_seed(run), *options.seed);
    EXPECT_EQ(page_files_failed(run), 0);

    Graphics shown;
    std::copy_n(page_picture(run), sizeof shown.pixels, &shown.pixels[0][0]);
    const fs::path folder = folder_ / "run";
    const long passes = page_pass(run);
    owned.reset();

    // The record: the seed, each key with the pass of the whole run it
    // entered before, and how the run ended.
    const RecordParse parsed = parse_run_record(read_file(folder / kPageRecord));
    ASSERT_EQ(parsed.reason, "") << "line " << parsed.line;
    EXPECT_EQ(parsed.record.seed, *options.seed);
    ASSERT_EQ(parsed.record.keys.size(), pressed.size());
    for (std::size_t n = 0; n < pressed.size(); ++n) {
        EXPECT_EQ(parsed.record.keys[n].pass, pressed[n].pass) << "key " << n;
        EXPECT_EQ(parsed.record.keys[n].code, pressed[n].code) << "key " << n;
    }
    ASSERT_EQ(parsed.record.events.size(), events.size());
    for (std::size_t n = 0; n < events.size(); ++n) {
        EXPECT_EQ(parsed.record.events[n].pass, events[n].pass) << "event " << n;
        EXPECT_EQ(parsed.record.events[n].event, events[n].event) << "event " << n;
    }
    EXPECT_EQ(parsed.record.settings, options.gas);
    EXPECT_EQ(parsed.record.end_pass, passes);
    EXPECT_EQ(parsed.record.end_cause, passes == options.sweeps ? RunEndCause::sweeps : RunEndCause::esc);

    // The table: a header, then measurement k made by the sweep of pass S k.
    std::istringstream table(read_file(folder / kPageTable));
    std::string row;
    std::getline(table, row);
    EXPECT_EQ(row, std::string(kTableHeader) + (options.gas.diameter ? ",collisions" : "") + "\r");
    long k = 0;
    while (std::getline(table, row)) {
        ++k;
        EXPECT_EQ(row.substr(0, row.find(',', row.find(',') + 1)),
                  std::to_string(k) + "," + std::to_string(options.gas.measure_every * k))
            << "row " << k;
    }
    const std::string pressures = read_file(folder / "pressao.dat");
    EXPECT_EQ(k, std::count(pressures.begin(), pressures.end(), '\n'));

    for (const auto& entry : fs::directory_iterator(kGolden / c.golden)) {
        const std::string file = entry.path().filename();
        if (file == "command") continue;
        if (file == "screen.png") {
            auto golden = std::make_unique<Graphics>();
            ASSERT_TRUE(read_picture(entry.path(), *golden));
            EXPECT_TRUE(testing::pictures_equal(shown, *golden, std::string(c.golden) + ".page"));
            continue;
        }
        ASSERT_TRUE(fs::exists(folder / file)) << file << " was not written";
        EXPECT_TRUE(read_file(folder / file) == read_file(entry.path())) << file << " differs from the golden file";
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string file = entry.path().filename();
        if (file == kPageTable || file == kPageRecord) continue;
        EXPECT_TRUE(fs::exists(kGolden / c.golden / file)) << entry.path() << " is extra";
    }
}

// One pass a frame, as at a slow pace; frames of every size, small and
// large, some of them cut at a key or at the sweep count.
const Frames kOneByOne{"one_pass_a_frame", {1}};
const Frames kUneven{"uneven_frames", {3, 1, 97, 10, 2, 1000, 7, 250}};

INSTANTIATE_TEST_SUITE_P(GoldenRuns, PageRunTest,
                         ::testing::Values(PageCase{"first-picture", kOneByOne}, PageCase{"first-picture", kUneven},
                                           PageCase{"two-code-keys", kOneByOne}, PageCase{"two-code-keys", kUneven},
                                           PageCase{"seed42-keys", kUneven}, PageCase{"piston-bounds", kUneven},
                                           PageCase{"elastic-heat", kUneven}, PageCase{"held-volume", kOneByOne},
                                           PageCase{"spheres-held", kUneven}, PageCase{"spheres-elastic", kOneByOne}),
                         case_name);

class PageRunStart : public testing::InScratchFolder {};

// A run's folder must be new: an earlier run's files are never mixed in.
TEST_F(PageRunStart, RefusesAFolderThatExists) {
    fs::create_directory(folder_ / "taken");
    EXPECT_EQ(page_new_run(1, 0, 0, 1, 0, "taken"), nullptr);
    EXPECT_EQ(page_new_run(1, 0, 0, 1, 0, "no/such/parent"), nullptr);
}

// Leaving a page, or starting another run, while one goes on leaves its
// files complete and closed.
TEST_F(PageRunStart, FreeingARunThatGoesOnClosesItsFiles) {
    PageRun* run = page_new_run(5, 0, 0, 1, 0, "run");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(page_frame(run, 0, 450), 450);
    EXPECT_EQ(page_ended(run), 0);
    page_free_run(run);
    const std::string pressures = read_file(folder_ / "run" / "pressao.dat");
    EXPECT_EQ(std::count(pressures.begin(), pressures.end(), '\n'), 2);
    EXPECT_TRUE(pressures.ends_with("\r\n"));
}

// The measurements the page plots: one for each line of the data files, in
// their order, with the values those lines were written from, however the
// passes are cut into frames; and the live velocity counts of every
// particle.
TEST_F(PageRunStart, KeepsEveryMeasurementForThePlots) {
    PageRun* run = page_new_run(5, 1000, 0, 1, 0, "run");
    ASSERT_NE(run, nullptr);
    std::unique_ptr<PageRun, void (*)(PageRun*)> owned(run, page_free_run);
    EXPECT_EQ(page_measurement_count(run), 0);
    for (long frame : {1L, 198L, 1L, 7L, 400L, 1000L}) page_frame(run, 0, frame);
    ASSERT_EQ(page_ended(run), 1);
    const long fields = page_measurement_fields();
    ASSERT_EQ(fields, 13);
    ASSERT_EQ(page_measurement_count(run), 5);
    const double* m = page_measurements(run);
    const std::string pvt = read_file(folder_ / "run" / "pvt.dat");
    std::istringstream lines(pvt);
    std::string line;
    for (long k = 1; k <= 5; ++k, m += fields) {
        EXPECT_EQ(m[0], k);
        EXPECT_EQ(m[1], 200 * k) << "the pass whose sweep made it";
        EXPECT_EQ(m[3], 90000 * m[2]) << "V = 90000 Ly";
        EXPECT_NEAR(m[7], (m[4] + m[5] + m[6]) / 3, 1e-9 * m[7]) << "P, the mean of the pressures";
        EXPECT_NEAR(m[8], (m[10] + m[11] + m[12]) / 3, 1e-9 * m[8]) << "T, the mean of Tx, Ty and Tz";
        // pvt.dat's first field is P.V/T as written, to its digits.
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_NEAR(std::stod(line), m[9], 1e-4 * m[9]) << line;
    }
    const std::int32_t* counts = page_velocity_counts(run);
    ASSERT_NE(counts, nullptr);
    EXPECT_EQ(std::accumulate(counts, counts + 200, 0), 1000) << "every particle in one bin";
}

// A run with settings tells the page its N, its sweeps per measurement and
// its starting T, for the page's words and plots; a run without them, the
// default's.
TEST_F(PageRunStart, TellsThePageItsGas) {
    PageRun* run = page_new_run_with_settings(5, 100, 0, 1, 0, "set", "particles=300&measure-every=50&temperature=500");
    ASSERT_NE(run, nullptr);
    std::unique_ptr<PageRun, void (*)(PageRun*)> owned(run, page_free_run);
    EXPECT_EQ(page_particles(run), 300);
    EXPECT_EQ(page_measure_every(run), 50);
    EXPECT_EQ(page_start_temperature(run), 500);
    EXPECT_EQ(page_default_settings(run), 0);
    page_frame(run, 0, 100);
    ASSERT_EQ(page_measurement_count(run), 2);
    EXPECT_EQ(page_measurements(run)[page_measurement_fields() + 1], 100) << "the second at pass 100";
    const std::int32_t* counts = page_velocity_counts(run);
    EXPECT_EQ(std::accumulate(counts, counts + 200, 0), 300);
    PageRun* plain = page_new_run(5, 0, 0, 1, 0, "plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(page_particles(plain), 1000);
    EXPECT_EQ(page_measure_every(plain), 200);
    EXPECT_EQ(page_start_temperature(plain), 0);
    EXPECT_EQ(page_default_settings(plain), 1);
    page_free_run(plain);
    // Each setting given as its default is the default gas.
    PageRun* spelled = page_new_run_with_settings(5, 0, 0, 1, 0, "spelled", "particles=1000&piston=truvan&measure-every=200");
    ASSERT_NE(spelled, nullptr);
    EXPECT_EQ(page_default_settings(spelled), 1);
    page_free_run(spelled);
    EXPECT_EQ(page_particles(nullptr), 0);
}

// The page hands in the browser's language: the panel speaks Portuguese for
// pt-BR and English for en-US, and nothing else of the run changes.
TEST_F(PageRunStart, ThePanelSpeaksTheBrowsersLanguage) {
    PageRun* run = page_new_run(5, 0, 0, 1, 0, "run");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(page_frame(run, 1.0, 450), 450);
    auto panel = [run] {
        const std::uint8_t* pixels = page_draw_panel(run);
        return std::vector<std::uint8_t>(pixels, pixels + kPanelWidth * kPanelHeight);
    };
    const std::vector<std::uint8_t> before = panel();
    EXPECT_EQ(page_set_language(run, "pt-BR"), 1);
    const std::vector<std::uint8_t> portuguese = panel();
    EXPECT_EQ(page_set_language(run, "en-US"), 0);
    EXPECT_TRUE(portuguese != before);
    EXPECT_TRUE(panel() == before) << "English, as before the page said";
    EXPECT_EQ(page_set_language(nullptr, "pt"), 0);
    EXPECT_EQ(page_set_language(run, nullptr), 0);
    page_free_run(run);
}

// A gas of spheres from the page's address: the diameter read and checked
// as --collisions is, and what the page's histograms need for their
// curves: the diameter, each measurement's collisions, the speeds now.
TEST_F(PageRunStart, TakesTheDiameterAndGivesWhatTheCurvesNeed) {
    EXPECT_EQ(page_settings_good("collisions=10"), 1);
    EXPECT_EQ(page_settings_good("particles=4000&piston-speed=0&collisions=10"), 1);
    for (const char* bad : {"collisions=0", "collisions=-1", "collisions=wide", "particles=4000&collisions=10"}) {
        EXPECT_EQ(page_settings_good(bad), 0) << bad;
    }
    PageRun* run = page_new_run_with_settings(5, 600, 0, 1, 0, "run", "collisions=10&piston-speed=0");
    ASSERT_NE(run, nullptr);
    std::unique_ptr<PageRun, void (*)(PageRun*)> owned(run, page_free_run);
    EXPECT_EQ(page_diameter(run), 10);
    EXPECT_EQ(page_collisions(run), 0) << "before the first measurement";
    page_frame(run, 0, 600);
    ASSERT_EQ(page_measurement_count(run), 3);
    // Some 3.8 a sweep at this density: 760 a measurement.
    EXPECT_GT(page_collisions(run), 500);
    EXPECT_LT(page_collisions(run), 1000);
    const std::int32_t* speeds = page_speed_counts(run);
    ASSERT_NE(speeds, nullptr);
    EXPECT_EQ(std::accumulate(speeds, speeds + 200, 0), 1000) << "every speed below 200 at this T";

    PageRun* points = page_new_run(5, 0, 0, 1, 0, "points");
    std::unique_ptr<PageRun, void (*)(PageRun*)> owned_points(points, page_free_run);
    EXPECT_EQ(page_diameter(points), 0);
}

// The window's pace, in frames: the passes due by each frame's time and no
// more, none while paused but those that bring an ESC to its poll, no burst
// to make up a stall, and the front end's keys never in the record.
TEST_F(PageRunStart, KeepsTheWindowsPaceFrameByFrame) {
    PageRun* run = page_new_run(5, 0, -1, 1, 100.0, "run");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(page_pace(run), 200);
    const long lots = 1000000;
    // The first pass at once, then one every 1/200 s.
    EXPECT_EQ(page_frame(run, 100.0, lots), 1);
    EXPECT_EQ(page_frame(run, 100.1, lots), 20);
    EXPECT_EQ(page_frame(run, 100.2, lots), 20);
    EXPECT_EQ(page_frame(run, 100.2, lots), 0);
    // A frame may ask for fewer than are due; the rest come next.
    EXPECT_EQ(page_frame(run, 100.25, 5), 5);
    EXPECT_EQ(page_frame(run, 100.25, lots), 5);

    ASSERT_EQ(page_key(run, "+"), 1);
    EXPECT_EQ(page_frame(run, 100.3, lots), 1) << "a new pace starts afresh, the first pass at once";
    EXPECT_EQ(page_pace(run), 500);
    EXPECT_EQ(page_frame(run, 100.4, lots), 50);

    ASSERT_EQ(page_key(run, " "), 1);
    EXPECT_EQ(page_frame(run, 110.0, lots), 0);
    EXPECT_EQ(page_paused(run), 1);
    EXPECT_EQ(page_hold(run, 110.0), 0) << "paused already";
    ASSERT_EQ(page_key(run, " "), 1);
    EXPECT_EQ(page_frame(run, 120.0, lots), 1) << "the pause is not made up";
    EXPECT_EQ(page_frame(run, 120.1, lots), 50);
    // Nor is a stall: a frame that comes 10 s late runs one pass.
    EXPECT_EQ(page_frame(run, 130.0, lots), 1);

    EXPECT_EQ(page_hold(run, 130.0), 1);
    EXPECT_EQ(page_frame(run, 131.0, lots), 0);
    ASSERT_EQ(page_key(run, "H"), 1);
    ASSERT_EQ(page_key(run, "ESC"), 1);
    EXPECT_EQ(page_frame(run, 132.0, lots), 2) << "H, then ESC at the next poll, paused as it is";
    EXPECT_EQ(page_ended(run), 1);
    const long passes = page_pass(run);

    EXPECT_EQ(page_panel(run), 1);
    ASSERT_EQ(page_key(run, "TAB"), 1);
    page_frame(run, 133.0, lots);
    EXPECT_EQ(page_panel(run), 0) << "Tab hides the panel, after the end too";
    page_free_run(run);

    const RecordParse parsed = parse_run_record(read_file(folder_ / "run" / kPageRecord));
    ASSERT_EQ(parsed.reason, "");
    ASSERT_EQ(parsed.record.keys.size(), 2u) << "only H and ESC enter the key buffer";
    EXPECT_EQ(parsed.record.keys[0].code, 'H');
    EXPECT_EQ(parsed.record.keys[1].code, 27);
    // Both entered before the poll that read H; ESC was read at the next.
    EXPECT_EQ(parsed.record.keys[0].pass, passes - 1);
    EXPECT_EQ(parsed.record.keys[1].pass, passes - 1);
    EXPECT_EQ(parsed.record.end_pass, passes);
    EXPECT_EQ(parsed.record.end_cause, RunEndCause::esc);
}

}  // namespace
}  // namespace particulas
