// What a picture costs: the box redraw (every tenth pass), and what a shown
// window adds to it.  Run: build/bench/particulas_bench --benchmark_filter=display
#include <benchmark/benchmark.h>

#include <memory>

#include "display/box_view.h"
#include "display/header.h"
#include "platform/graphics.h"
#include "sim/fast_sweep.h"
#include "sim/init.h"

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

BENCHMARK(BM_RedrawBox)->Name("display/redraw_box");

}  // namespace
