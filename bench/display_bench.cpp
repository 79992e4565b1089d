// What a picture costs: the box redraw (every tenth pass), what a frame of
// the window adds to it (at most about 60 a second, while the panel is
// shown), and drawing a frame into the window's pixels at its scale.
// Run: build/bench/particulas_bench --benchmark_filter=display
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "4-view/box_view.h"
#include "4-view/header.h"
#include "4-view/panel.h"
#include "6-run/panel_data.h"
#include "4-view/window_frame.h"
#include "2-sim/readings.h"
#include "3-canvas/frame.h"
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
    PanelScales scales;
    for (auto _ : state) {
        draw_panel(*panel, gather_panel_data(*gas, GasSettings{}, 123456, front, HistogramFiles{}, {}), readings, scales);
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

// A shown frame (the picture and a panel, blank here: the cost does not
// depend on what is drawn) put into the window's pixels: at scale 1, 2 and
// 4 (1366 x 768, 1920 x 1080 and 4K screens), and smoothly scaled into a
// 600 x 300 window, too small for scale 1.
void BM_ScaleFrame(benchmark::State& state) {
    auto screen = std::make_unique<Graphics>();
    initgraph(*screen, nullptr, nullptr, "");
    draw_header(*screen);
    redraw_box(*screen, *settled_gas());
    auto composed = std::make_unique<WindowFrame>();
    compose_frame(*composed, *screen, PanelCanvas{});
    Frame frame;
    copy_view(frame, view_of(*composed));
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    std::vector<std::uint32_t> window(static_cast<std::size_t>(width) * height);
    std::uint32_t palette[kColours];
    for (int c = 0; c < kColours; ++c) palette[c] = 0xFF000000u | palette_rgb(c);
    const Placement placement = place_frame(frame.width, frame.height, width, height);
    for (auto _ : state) {
        scale_frame(frame, palette, reinterpret_cast<std::uint8_t*>(window.data()), width * 4, placement);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_RedrawBox)->Name("display/redraw_box");
BENCHMARK(BM_DrawPanel)->Name("display/draw_panel");
BENCHMARK(BM_ComposeFrame)->Name("display/compose_frame");
BENCHMARK(BM_ScaleFrame)
    ->Name("display/scale_frame")
    ->Args({960, 480})
    ->Args({1920, 960})
    ->Args({3840, 1920})
    ->Args({600, 300});

}  // namespace
