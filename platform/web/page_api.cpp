/*
 * Keeps one simulation run on the heap and advances it in slices, between which the caller has
 * control. page_new_run builds the run and hands out its pointer, page_run_passes moves the gas on
 * and adds to the pass count, and page_free_run closes and deletes it. ESC and the sweep limit
 * both go through end_run, after which passes and keys are refused while the picture, panel and
 * counters can still be read.
 */
#include "platform/web/page_api.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "display/header.h"
#include "display/panel.h"
#include "measure/data_files.h"
#include "measure/readings.h"
#include "measure/table_file.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/png_file.h"
#include "platform/web/page_keys.h"
#include "sim/fast_sweep.h"
#include "sim/gas.h"
#include "sim/init.h"
#include "sim/pace_meter.h"
#include "sim/run_loop.h"
#include "sim/run_record.h"

namespace particulas {

// Everything a desktop run keeps on its stack between start-up and
// shut-down, kept here between animation frames instead.
struct PageRun {
    Gas gas;
    SweepCache cache;
    Graphics screen;
    DataFiles files;
    Keyboard keyboard;
    PageKeys keys;
    Readings readings;
    TableFile table;
    RecordFile record;
    PaceMeter pace;
    PanelCanvas panel;
    std::uint16_t seed = 0;
    // 0 means no limit; otherwise it is compared with `pass`, which adds up over the calls.
    long max_passes = 0;
    long pass = 0;
    bool ended = false;
};

namespace {

// The flag lets page_free_run call this after ESC or the sweep limit has already closed the files;
// the first cause is the one recorded.
void end_run(PageRun& run, RunEndCause cause) {
    if (run.ended) return;
    run.ended = true;
    close_data_files(run.files);
    close_table(run.table, run.files);
    close_record(run.record, run.files, run.pass, cause);
}

}  // namespace

}  // namespace particulas

using particulas::PageRun;

extern "C" {

PageRun* page_new_run(int seed, long sweeps, const char* folder) {
    using namespace particulas;
    // mkdir fails on an existing folder, which stops a run from starting in an earlier one's.
    // chdir acts on the whole process, so later relative paths start from here.
    if (::mkdir(folder, 0777) != 0 || ::chdir(folder) != 0) {
        std::fprintf(stderr, "particulas: cannot make the run's folder %s: %s\n", folder, std::strerror(errno));
        return nullptr;
    }
    auto run = std::make_unique<PageRun>();
    // The order of the desktop start-up: the header, the gas, the files.
    initgraph(run->screen, nullptr, nullptr, "");
    draw_header(run->screen);
    // Any negative seed takes the clock, not just -1.
    const std::int32_t seconds = seed >= 0 ? seed : calendar_seconds();
    init_gas(run->gas, seconds);
    run->seed = generator_seed(seconds);
    run->max_passes = std::max(0L, sweeps);
    // The folder is new and the run's alone: nothing else can hold its lock.
    open_data_files(run->files);
    open_table(run->table, run->files, kPageTable);
    open_record(run->record, run->files, kPageRecord, run->seed);
    // The source is handed over by address; keys lives in the same heap object as the keyboard, so
    // the address holds as long as the run does.
    run->keyboard.add_source(&run->keys);
    note_pace(run->pace, 0, steady_seconds());
    return run.release();
}

void page_free_run(PageRun* run) {
    if (run == nullptr) return;
    // As a window closed under a run: the record ends where the run did.
    particulas::end_run(*run, particulas::RunEndCause::window);
    delete run;
}

long page_run_passes(PageRun* run, long passes) {
    using namespace particulas;
    if (run == nullptr || run->ended || passes <= 0) return 0;
    RunOptions options;
    options.max_passes = passes;
    // With a limit of 1000 and 990 passes done, a request for 60 is cut to 10. The remainder is
    // above 0 here, because reaching the limit ends the run.
    if (run->max_passes > 0) options.max_passes = std::min(passes, run->max_passes - run->pass);
    RunIO io{run->keyboard, run->files, &run->screen, &run->readings};
    io.table = &run->table;
    io.record = &run->record;
    // The cache belongs to the run, so steps learnt in one call still serve the next.
    const RunEnd end = run_passes(run->gas, [run](Gas& gas) { return fast_sweep(gas, run->cache); }, io, options);
    run->pass += end.passes;
    // Tested before the limit, so an ESC that coincides with the last pass is recorded as ESC.
    if (end.by == RunEnd::By::esc) {
        end_run(*run, RunEndCause::esc);
    } else if (run->max_passes > 0 && run->pass >= run->max_passes) {
        end_run(*run, RunEndCause::sweeps);
    }
    return end.passes;
}

int page_key(PageRun* run, const char* name) {
    if (run == nullptr || name == nullptr || run->ended) return 0;
    return run->keys.press(name) ? 1 : 0;
}

int page_ended(const PageRun* run) { return run == nullptr || run->ended ? 1 : 0; }

long page_pass(const PageRun* run) { return run == nullptr ? 0 : run->pass; }

int page_seed(const PageRun* run) { return run == nullptr ? 0 : run->seed; }

int page_files_failed(const PageRun* run) { return run != nullptr && run->files.failed ? 1 : 0; }

// Points into the run itself, so it is valid only until page_free_run.
const std::uint8_t* page_picture(const PageRun* run) {
    return run == nullptr ? nullptr : &run->screen.pixels[0][0];
}

const std::uint8_t* page_draw_panel(PageRun* run, int paused) {
    using namespace particulas;
    if (run == nullptr) return nullptr;
    const double reached = note_pace(run->pace, run->pass, steady_seconds());
    draw_panel(run->panel, gather_panel_data(run->gas, run->files, run->pass, reached, paused != 0), run->readings);
    return &run->panel.pixels[0][0];
}

std::uint32_t page_palette(int colour) { return particulas::palette_rgb(colour); }

int page_write_png(const PageRun* run, const char* path) {
    if (run == nullptr || path == nullptr) return 0;
    std::string why;
    if (particulas::write_png(run->screen, path, &why)) return 1;
    std::fprintf(stderr, "particulas: cannot write the picture: %s\n", why.c_str());
    return 0;
}

}  // extern "C"
