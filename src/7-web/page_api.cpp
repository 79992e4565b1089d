#include "7-web/page_api.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "2-sim/fast/fast_sweep.h"
#include "3-canvas/graphics.h"
#include "5-os/png_write.h"
#include "6-run/pace.h"
#include "6-run/quote.h"
#include "6-run/run.h"
#include "7-web/page_keys.h"

namespace particulas {

// A page's run: the run, the fast sweep's cache beside it, and the page's
// keys, kept here between animation frames.
struct PageRun {
    explicit PageRun(RunSettings settings)
        : run(std::move(settings), [this](Gas& gas) { return fast_sweep(gas, cache); }) {}
    SweepCache cache;
    Run run;
    PageKeys keys;
};

}  // namespace particulas

using particulas::PageRun;

extern "C" {

PageRun* page_new_run(int seed, long sweeps, double pace, int panel, double now, const char* folder) {
    using namespace particulas;
    if (::mkdir(folder, 0777) != 0 || ::chdir(folder) != 0) {
        std::fprintf(stderr, "particulas: cannot make the run's folder %s: %s\n", folder, std::strerror(errno));
        return nullptr;
    }
    RunSettings settings;
    if (seed >= 0) settings.seconds = seed;
    settings.sweeps = std::max(0L, sweeps);
    settings.table = kPageTable;
    settings.record = kPageRecord;
    settings.pace = pace < 0 ? kWindowPace : pace;
    settings.panel = panel != 0;
    auto page = std::make_unique<PageRun>(std::move(settings));
    // The folder is new and the run's alone: nothing else can hold its lock.
    page->run.start(now);
    page->run.add_key_source(&page->keys);
    return page.release();
}

void page_free_run(PageRun* page) {
    if (page == nullptr) return;
    page->run.stop(particulas::RunEndCause::window, "leaving the page");
    page->run.finish();
    delete page;
}

long page_frame(PageRun* page, double now, long most) {
    if (page == nullptr) return 0;
    particulas::Run& run = page->run;
    run.pump_keys();
    run.take_front_keys(now);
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

int page_hold(PageRun* page, double now) {
    if (page == nullptr || page->run.ended() || page->run.front().pace.paused) return 0;
    page->run.take_front_key(particulas::FrontKey::Pause, now);
    return 1;
}

int page_ended(const PageRun* page) { return page == nullptr || page->run.ended() ? 1 : 0; }

long page_pass(const PageRun* page) { return page == nullptr ? 0 : page->run.passes(); }

int page_seed(const PageRun* page) { return page == nullptr ? 0 : page->run.seed(); }

int page_files_failed(const PageRun* page) { return page != nullptr && page->run.files_failed() ? 1 : 0; }

int page_paused(const PageRun* page) { return page != nullptr && page->run.front().pace.paused ? 1 : 0; }

double page_pace(const PageRun* page) { return page == nullptr ? 0 : page->run.front().pace.set; }

double page_pace_reached(const PageRun* page) { return page == nullptr ? 0 : page->run.front().reached; }

int page_panel(const PageRun* page) { return page != nullptr && page->run.front().panel ? 1 : 0; }

int page_pace_allowed(double pace) {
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

std::uint32_t page_palette(int colour) { return particulas::palette_rgb(colour); }

int page_write_png(PageRun* page, const char* path) {
    if (page == nullptr || path == nullptr) return 0;
    std::string why;
    if (particulas::write_png(page->run.picture(), path, &why)) return 1;
    std::fprintf(stderr, "particulas: cannot write the picture: %s: %s\n", particulas::bare(path).c_str(), why.c_str());
    return 0;
}

}  // extern "C"
