#include "7-web/page_api.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "4-view/box_view.h"
#include "4-view/header.h"
#include "4-view/panel.h"
#include "6-run/panel_data.h"
#include "6-run/data_files.h"
#include "2-sim/readings.h"
#include "6-run/table_file.h"
#include "5-os/clock.h"
#include "3-canvas/graphics.h"
#include "6-run/keyboard.h"
#include "3-canvas/png_file.h"
#include "7-web/page_keys.h"
#include "2-sim/fast/fast_sweep.h"
#include "2-sim/gas.h"
#include "2-sim/init.h"
#include "6-run/front_state.h"
#include "6-run/pace.h"
#include "6-run/run_loop.h"
#include "6-run/run_record.h"

namespace particulas {

// Everything a desktop run keeps on its stack between start-up and
// shut-down, and its front end's state, kept here between animation frames.
struct PageRun {
    Gas gas;
    SweepCache cache;
    Graphics screen;
    BoxSnapshot box;                // as the last redraw pass kept it
    std::uint64_t box_drawn = 0;    // the snapshot the screen shows
    PanelCanvas panel_canvas;
    DataFiles files;
    Keyboard keyboard;
    PageKeys keys;
    Readings readings;
    RunProgress progress;
    TableFile table;
    RecordFile record;
    FrontState front;  // the pace, the pace reached, the panel
    std::uint16_t seed = 0;
    long max_passes = 0;
    long pass = 0;
    bool ended = false;
};

namespace {

void end_run(PageRun& run, RunEndCause cause) {
    if (run.ended) return;
    run.ended = true;
    close_data_files(run.files);
    close_table(run.table, run.files);
    close_record(run.record, run.files, run.pass, cause);
}

// One pass, as the desktop loop runs it.  False when the run has ended.
bool next_pass(PageRun& run) {
    RunIO io{run.keyboard, run.files, &run.box, &run.readings};
    io.progress = &run.progress;
    io.table = &run.table;
    io.record = &run.record;
    ++run.pass;
    if (run_pass(run.gas, [&run](Gas& gas) { return fast_sweep(gas, run.cache); }, io, run.pass)) {
        end_run(run, RunEndCause::esc);
    } else if (run.max_passes > 0 && run.pass >= run.max_passes) {
        end_run(run, RunEndCause::sweeps);
    }
    return !run.ended;
}

}  // namespace

}  // namespace particulas

using particulas::PageRun;

extern "C" {

PageRun* page_new_run(int seed, long sweeps, double pace, int panel, double now, const char* folder) {
    using namespace particulas;
    if (::mkdir(folder, 0777) != 0 || ::chdir(folder) != 0) {
        std::fprintf(stderr, "particulas: cannot make the run's folder %s: %s\n", folder, std::strerror(errno));
        return nullptr;
    }
    auto run = std::make_unique<PageRun>();
    // The order of the desktop start-up: the header, the gas, the files.
    initgraph(run->screen, nullptr, nullptr, "");
    draw_header(run->screen);
    const std::int32_t seconds = seed >= 0 ? seed : calendar_seconds();
    init_gas(run->gas, seconds);
    run->seed = generator_seed(seconds);
    run->max_passes = std::max(0L, sweeps);
    // The folder is new and the run's alone: nothing else can hold its lock.
    open_data_files(run->files);
    open_table(run->table, run->files, kPageTable);
    open_record(run->record, run->files, kPageRecord, run->seed);
    run->keyboard.add_source(&run->keys);
    run->front.panel = panel != 0;
    start_front(run->front, pace < 0 ? kWindowPace : pace, now, 0);
    return run.release();
}

void page_free_run(PageRun* run) {
    if (run == nullptr) return;
    particulas::end_run(*run, particulas::RunEndCause::window);
    delete run;
}

long page_frame(PageRun* run, double now, long most) {
    using namespace particulas;
    if (run == nullptr) return 0;
    run->keyboard.pump();
    take_front_keys(run->front, run->keyboard.take_front_keys(), now, run->pass);
    if (run->ended) return 0;
    const long before = run->pass;
    while (run->pass - before < most &&
           (run->keyboard.holds(static_cast<std::uint8_t>(kKeyEsc)) || next_pass_due(run->front.pace, now, run->pass) <= now)) {
        if (!next_pass(*run)) break;
    }
    note_pace_reached(run->front, now, run->pass);
    return run->pass - before;
}

int page_key(PageRun* run, const char* name) {
    if (run == nullptr || name == nullptr) return 0;
    return run->keys.press(name) ? 1 : 0;
}

int page_hold(PageRun* run, double now) {
    using namespace particulas;
    if (run == nullptr || run->ended || run->front.pace.paused) return 0;
    take_front_key(run->front, FrontKey::Pause, now, run->pass);
    return 1;
}

int page_ended(const PageRun* run) { return run == nullptr || run->ended ? 1 : 0; }

long page_pass(const PageRun* run) { return run == nullptr ? 0 : run->pass; }

int page_seed(const PageRun* run) { return run == nullptr ? 0 : run->seed; }

int page_files_failed(const PageRun* run) { return run != nullptr && run->files.failed ? 1 : 0; }

int page_paused(const PageRun* run) { return run != nullptr && run->front.pace.paused ? 1 : 0; }

double page_pace(const PageRun* run) { return run == nullptr ? 0 : run->front.pace.set; }

double page_pace_reached(const PageRun* run) { return run == nullptr ? 0 : run->front.reached; }

int page_panel(const PageRun* run) { return run != nullptr && run->front.panel ? 1 : 0; }

int page_pace_allowed(double pace) {
    return pace >= particulas::kSlowestPace && pace <= particulas::kFastestPace ? 1 : 0;
}

const std::uint8_t* page_picture(PageRun* run) {
    if (run == nullptr) return nullptr;
    if (run->box.taken != run->box_drawn) {
        particulas::redraw_box(run->screen, run->box);
        run->box_drawn = run->box.taken;
    }
    return &run->screen.pixels[0][0];
}

const std::uint8_t* page_draw_panel(PageRun* run) {
    using namespace particulas;
    if (run == nullptr) return nullptr;
    draw_panel(run->panel_canvas,
               gather_panel_data(run->gas, run->files, run->pass, run->front.reached, run->front.pace.paused), run->readings);
    return &run->panel_canvas.pixels[0][0];
}

std::uint32_t page_palette(int colour) { return particulas::palette_rgb(colour); }

int page_write_png(PageRun* run, const char* path) {
    if (run == nullptr || path == nullptr) return 0;
    page_picture(run);
    std::string why;
    if (particulas::write_png(run->screen, path, &why)) return 1;
    std::fprintf(stderr, "particulas: cannot write the picture: %s\n", why.c_str());
    return 0;
}

}  // extern "C"
