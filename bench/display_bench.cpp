// What a picture costs: the box redraw (every tenth pass), and what a frame
// of the window adds to it (at most about 60 a second, while the panel is
// shown).  Run: build/bench/particulas_bench --benchmark_filter=display
#include <benchmark/benchmark.h>

#include <memory>

#include "4-view/box_view.h"
#include "4-view/header.h"
#include "4-view/panel.h"
#include "6-run/panel_data.h"
#include "4-view/window_frame.h"
#include "2-sim/readings.h"
#include "3-canvas/graphics.h"
#include "2-sim/fast/fast_sweep.h"
#include "2-sim/init.h"

namespace {

using namespace particulas;

// A gas some sweeps in, so that every particle lies inside the box.
std::unique_ptr<Gas> settled_gas() {
    auto gas = std::make_unique<Gas>();
    init_gas(*gas, 1);
    auto cache = std::make_unique<SweepCache>();
    for (int n = 0; n < 10; ++n) fast_sweep(*gas, *cache);
    return gas;
}

void BM_RedrawBox(benchmark::State& state) {
    const auto gas = settled_gas();
    auto screen = std::make_unique<Graphics>();
    initgraph(*screen, nullptr, nullptr, "");
    draw_header(*screen);
    for (auto _ : state) {
        redraw_box(*screen, *gas);
        benchmark::ClobberMemory();
    }
}

// The panel of a long run, its P-V history full, as each shown frame draws
// it, and the frame put together from picture and panel.
void BM_DrawPanel(benchmark::State& state) {
    const auto gas = settled_gas();
    Readings readings;
    for (std::size_t n = 0; n < 3 * kHistoryPoints; ++n) {
        Reading r;
        r.k = static_cast<std::int32_t>(n + 1);
        r.V = 1.8e6 + static_cast<double>(n % 500) * 5e4;
        r.T = 833;
        r.P = 1000 * r.T / r.V;
        r.PVT = 1000;
        add_reading(readings, r);
    }
    FrontState front;
    front.reached = 200;
    auto panel = std::make_unique<PanelCanvas>();
    for (auto _ : state) {
        draw_panel(*panel, gather_panel_data(*gas, 123456, front, HistogramFiles{}, {}), readings);
        benchmark::ClobberMemory();
    }
}

void BM_ComposeFrame(benchmark::State& state) {
    auto screen = std::make_unique<Graphics>();
    auto panel = std::make_unique<PanelCanvas>();
    auto frame = std::make_unique<WindowFrame>();
    for (auto _ : state) {
        compose_frame(*frame, *screen, *panel);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_RedrawBox)->Name("display/redraw_box");
BENCHMARK(BM_DrawPanel)->Name("display/draw_panel");
BENCHMARK(BM_ComposeFrame)->Name("display/compose_frame");

}  // namespace
