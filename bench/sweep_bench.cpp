// The sweep, fast and plain, on the same gas.  Run: build/bench/particulas_bench
#include <benchmark/benchmark.h>

#include "bench/reference_step.h"
#include "sim/init.h"
#include "sim/step.h"

namespace {

using particulas::Gas;

template <bool (*Sweep)(Gas&)>
void BM_Sweep(benchmark::State& state) {
    static Gas gas;
    particulas::init_gas(gas, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Sweep(gas));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * particulas::kParticles);
}

BENCHMARK(BM_Sweep<particulas::sweep>)->Name("sweep/fast");
BENCHMARK(BM_Sweep<particulas::reference::sweep>)->Name("sweep/reference");

}  // namespace

BENCHMARK_MAIN();
