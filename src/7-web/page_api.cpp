/*
 * Holds one simulation run for a web page and lets the page's script drive it through plain C
 * functions. Creating a run checks its settings, makes and enters its folder, starts it and hands
 * back an owning pointer that page_free_run takes back. Between the two, page_frame moves the run
 * on: keys queued by the page's key functions are taken first, then the passes due are run, and
 * each measuring pass appends its values to a list the page reads. The other functions read the
 * run's state or hand out pointers into data it keeps. With a null run they do nothing and return
 * a fixed value.
 */
#include "7-web/page_api.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "2-sim/fast/fast_sweep.h"
#include "2-sim/histogram.h"
#include "2-sim/readings.h"
#include "2-sim/settings_text.h"
#include "3-canvas/graphics.h"
#include "5-os/png_write.h"
#include "6-run/pace.h"
#include "6-run/quote.h"
#include "6-run/run.h"
#include "7-web/page_keys.h"

namespace particulas {

// A page's run: the run, the fast sweep's cache beside it, the page's
// keys, kept here between animation frames, and every measurement of the
// run, which the page plots.  A measurement is kept as the sweep that made
// it returns, before the run takes its own reading: the run's pass counter
// already counts that pass.
struct PageRun {
    // The three callbacks capture this, so a PageRun must stay at one address for its whole life;
    // it is made on the heap and handed around by pointer only.
    explicit PageRun(RunSettings settings)
        : run(std::move(settings), {[this](Gas& gas) {
                                        const bool measured = fast_sweep(gas, cache);
                                        if (measured) keep_measurement(read_measurement(gas, run.passes()));
                                        return measured;
                                    },
                                    [this] { forget_steps(cache); },
                                    [this](const std::vector<int>& written) { forget_particles(cache, written); }}) {}
    void keep_measurement(const Reading& r) {
        // The order here must match kPageMeasurementFields by hand, since the assertion below
        // compares only the number of fields. The two counters become doubles so that one flat
        // array can hold everything.
        const double fields[] = {static_cast<double>(r.k), static_cast<double>(r.pass), r.Ly, r.V, r.Pre_x,
                                 r.Pre_y, r.Pre_z, r.P, r.T, r.PVT, r.Tx, r.Ty, r.Tz};
        static_assert(std::size(fields) == std::size(kPageMeasurementFields));
        measurements.insert(measurements.end(), std::begin(fields), std::end(fields));
    }
    // Declared before the run, so it is built earlier and destroyed later than the run whose
    // callbacks use it.
    SweepCache cache;
    Run run;
    PageKeys keys;
    // Flat: 13 doubles for each measurement, one after the other, growing for as long as the run
    // measures.
    std::vector<double> measurements;
    // Both counts live here so that the pointers given to the page stay valid after the call; the
    // next count overwrites them.
    VelocityCounts velocities{};
    SpeedCounts speeds{};
};

namespace {

// "a=1&b=2" as its (name, value) pairs; "" as none.
std::vector<std::pair<std::string, std::string>> address_pairs(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    while (!text.empty()) {
        const std::string_view pair = text.substr(0, text.find('&'));
        // Drops the pair and its '&'. From "a=1&b=2" the first turn removes 4 characters and
        // leaves "b=2"; the last pair has no '&' after it, so min cuts 4 down to the 3 that are
        // left.
        text.remove_prefix(std::min(text.size(), pair.size() + 1));
        // Doubled, leading or trailing '&' signs give empty pieces, which are passed over.
        if (pair.empty()) continue;
        // Only the first '=' splits: "a=b=c" is the name "a" with the value "b=c". Without any '='
        // the whole piece is the name and its value is empty.
        const std::size_t equals = pair.find('=');
        pairs.emplace_back(std::string(pair.substr(0, equals)),
                           equals == std::string_view::npos ? std::string() : std::string(pair.substr(equals + 1)));
    }
    return pairs;
}

// The settings of `text` read into `gas`: true when all are good, else
// false with a line for each bad one on stderr.
bool read_page_settings(const char* text, GasSettings& gas) {
    std::vector<std::string> lines;
    const auto pairs = address_pairs(text == nullptr ? "" : text);
    for (const auto& [name, value] : pairs) {
        if (!is_setting(name)) {
            lines.push_back("'" + name + "' is no setting: " + setting_names_text("or"));
        }
    }
    // Values are read only once every name is known, so an unknown name is reported without any
    // complaints about values beside it.
    if (lines.empty()) {
        lines = read_settings(gas, pairs,
                              [](const std::string& name, const std::string& value) { return name + "=" + value; });
    }
    for (const std::string& line : lines) std::fprintf(stderr, "particulas: %s\n", line.c_str());
    return lines.empty();
}

}  // namespace

}  // namespace particulas

using particulas::PageRun;

extern "C" {

PageRun* page_new_run(int seed, long sweeps, double pace, int panel, double now, const char* folder) {
    return page_new_run_with_settings(seed, sweeps, pace, panel, now, folder, "");
}

int page_settings_good(const char* settings) {
    // A scratch copy, dropped on return: only the verdict and the lines on stderr remain.
    particulas::GasSettings gas;
    return particulas::read_page_settings(settings, gas) ? 1 : 0;
}

PageRun* page_new_run_with_settings(int seed, long sweeps, double pace, int panel, double now, const char* folder,
                                    const char* gas_settings) {
    using namespace particulas;
    GasSettings gas;
    // Checked before the folder is made, so bad settings leave nothing behind on disk.
    if (!read_page_settings(gas_settings, gas)) return nullptr;
    // mkdir fails on a folder that already exists, which keeps each run's folder new. chdir moves
    // the whole process, so the bare file names below land in it, and a relative folder given for
    // a later run is resolved from here.
    if (::mkdir(folder, 0777) != 0 || ::chdir(folder) != 0) {
        std::fprintf(stderr, "particulas: cannot make the run's folder %s: %s\n", folder, std::strerror(errno));
        return nullptr;
    }
    RunSettings settings;
    // A negative seed leaves the field at its default.
    if (seed >= 0) settings.seconds = seed;
    settings.gas = gas;
    settings.sweeps = std::max(0L, sweeps);
    settings.table = kPageTable;
    settings.record = kPageRecord;
    // Only a negative pace picks the window's; 0 passes through as flat out.
    settings.pace = pace < 0 ? kWindowPace : pace;
    settings.panel = panel != 0;
    auto page = std::make_unique<PageRun>(std::move(settings));
    // The folder is new and the run's alone: nothing else can hold its lock.
    page->run.start(now);
    page->run.add_key_source(&page->keys);
    // The caller owns the run from here and must give it to page_free_run.
    return page.release();
}

void page_free_run(PageRun* page) {
    if (page == nullptr) return;
    // Stopped first so that the cause of the end is known when the files are closed. A run that
    // ended in page_frame was finished there already, so finish comes a second time here.
    page->run.stop(particulas::RunEndCause::window, "leaving the page");
    page->run.finish();
    delete page;
}

long page_frame(PageRun* page, double now, long most) {
    if (page == nullptr) return 0;
    particulas::Run& run = page->run;
    // Keys go before the passes, so a pause or a new pace pressed since the last frame already
    // governs this one.
    run.pump_keys();
    run.take_front_keys(now);
    // Later frames of an ended run leave here, so finish below is reached only in the frame that
    // ends it.
    if (run.ended()) return 0;
    const long ran = run.run_due(now, most);
    run.note_pace(now);
    // Ended, its files are closed and complete, ready to be downloaded.
    if (run.ended()) run.finish();
    return ran;
}

int page_key(PageRun* page, const char* name) {
    if (page == nullptr || name == nullptr) return 0;
    return page->keys.press(name) ? 1 : 0;
}

int page_heat(PageRun* page) {
    if (page == nullptr) return 0;
    page->keys.press_front(particulas::FrontKey::Heat);
    return 1;
}

int page_cool(PageRun* page) {
    if (page == nullptr) return 0;
    page->keys.press_front(particulas::FrontKey::Cool);
    return 1;
}

int page_hold(PageRun* page, double now) {
    if (page == nullptr || page->run.ended() || page->run.front().pace.paused) return 0;
    // Given to the run directly instead of queued, because browsers hold back animation frames in
    // a background tab and a queued key would wait for one.
    page->run.take_front_key(particulas::FrontKey::Pause, now);
    return 1;
}

int page_set_language(PageRun* page, const char* language) {
    if (page == nullptr || language == nullptr) return 0;
    const particulas::Language chosen = particulas::language_of(language);
    page->run.set_language(chosen);
    return chosen == particulas::Language::portuguese ? 1 : 0;
}

int page_particles(const PageRun* page) { return page == nullptr ? 0 : page->run.gas_settings().particles; }

long page_measure_every(const PageRun* page) { return page == nullptr ? 0 : page->run.gas_settings().measure_every; }

double page_start_temperature(const PageRun* page) {
    // 0 stands for a temperature that was not set.
    return page == nullptr ? 0 : page->run.gas_settings().temperature.value_or(0);
}

int page_default_settings(const PageRun* page) {
    // No run counts as having default settings.
    return page == nullptr || particulas::default_settings(page->run.gas_settings()) ? 1 : 0;
}

// No run counts as ended, so a caller that goes on until the end stops.
int page_ended(const PageRun* page) { return page == nullptr || page->run.ended() ? 1 : 0; }

long page_pass(const PageRun* page) { return page == nullptr ? 0 : page->run.passes(); }

int page_seed(const PageRun* page) { return page == nullptr ? 0 : page->run.seed(); }

int page_files_failed(const PageRun* page) { return page != nullptr && page->run.files_failed() ? 1 : 0; }

int page_paused(const PageRun* page) { return page != nullptr && page->run.front().pace.paused ? 1 : 0; }

double page_pace(const PageRun* page) { return page == nullptr ? 0 : page->run.front().pace.set; }

double page_pace_reached(const PageRun* page) { return page == nullptr ? 0 : page->run.front().reached; }

int page_panel(const PageRun* page) { return page != nullptr && page->run.front().panel ? 1 : 0; }

int page_pace_allowed(double pace) {
    // Both ends are allowed; a NaN fails the comparisons and gives 0.
    return pace >= particulas::kSlowestPace && pace <= particulas::kFastestPace ? 1 : 0;
}

const std::uint8_t* page_picture(PageRun* page) {
    if (page == nullptr) return nullptr;
    return &page->run.picture().pixels[0][0];
}

const std::uint8_t* page_draw_panel(PageRun* page) {
    if (page == nullptr) return nullptr;
    return &page->run.panel().pixels[0][0];
}

int page_measurement_fields() { return static_cast<int>(std::size(particulas::kPageMeasurementFields)); }

long page_measurement_count(const PageRun* page) {
    if (page == nullptr) return 0;
    // With 13 fields, 26 stored doubles make 2 measurements.
    return static_cast<long>(page->measurements.size() / std::size(particulas::kPageMeasurementFields));
}

const double* page_measurements(const PageRun* page) {
    return page == nullptr ? nullptr : page->measurements.data();
}

const std::int32_t* page_velocity_counts(PageRun* page) {
    if (page == nullptr) return nullptr;
    page->velocities = particulas::count_velocities(page->run.gas());
    return page->velocities.data();
}

double page_diameter(const PageRun* page) {
    return page == nullptr ? 0 : page->run.gas_settings().diameter.value_or(0);
}

double page_collisions(const PageRun* page) {
    // Before the first measurement there is no last reading to take collisions from.
    if (page == nullptr || page->run.readings().count == 0) return 0;
    return static_cast<double>(page->run.readings().last.collisions);
}

const std::int32_t* page_speed_counts(PageRun* page) {
    if (page == nullptr) return nullptr;
    page->speeds = particulas::count_speeds(page->run.gas());
    return page->speeds.data();
}

std::uint32_t page_palette(int colour) { return particulas::palette_rgb(colour); }

int page_write_png(PageRun* page, const char* path) {
    if (page == nullptr || path == nullptr) return 0;
    std::string why;
    // On failure, why holds the reason for the line on stderr.
    if (particulas::write_png(page->run.picture(), path, &why)) return 1;
    std::fprintf(stderr, "particulas: cannot write the picture: %s: %s\n", particulas::bare(path).c_str(), why.c_str());
    return 0;
}

}  // extern "C"
