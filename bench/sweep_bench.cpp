// The sweep, fast and plain, on the same gas.  Run: build/bench/particulas_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "sim/fast_sweep.h"
#include "sim/init.h"
#include "sim/step.h"

namespace {

using particulas::Gas;

template <typename Sweep>
void run(benchmark::State& state, Sweep sweep) {
    auto gas = std::make_unique<Gas>();
    particulas::init_gas(*gas, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sweep(*gas));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * particulas::kParticles);
}

void BM_FastSweep(benchmark::State& state) {
    auto cache = std::make_unique<particulas::SweepCache>();
    run(state, [&cache](Gas& gas) { return particulas::fast_sweep(gas, *cache); });
}

void BM_PlainSweep(benchmark::State& state) { run(state, particulas::plain_sweep); }

BENCHMARK(BM_FastSweep)->Name("sweep/fast");
BENCHMARK(BM_PlainSweep)->Name("sweep/plain");

}  // namespace

BENCHMARK_MAIN();
