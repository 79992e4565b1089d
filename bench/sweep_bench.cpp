// The sweep alone, fast and plain, and the fast sweep split into its parts.
// Run: build/bench/particulas_bench --benchmark_filter=sweep
//
// Every benchmark runs the first 30000 sweeps of the program benchmark's run
// (bench/program_bench.sh: seed 1, I at pass 3000), which meet the piston at
// every height and the particles riding it.
//   sweep/plain          the plain particle step (2-sim/step.h)
//   sweep/fast           the fast sweep, with the pass this machine runs
//   sweep/fast/portable  ... with the portable pass
//   sweep/fast/parts     the fast sweep's time per sweep split into the
//                        piston's path, the vector pass, the steps of the
//                        particles it marked (the riders of the piston
//                        among them) and the measurement; "marked" is how
//                        many particle axes the pass left per sweep,
//                        "riders" how many of them the list of riders held
//
// And the cost per particle step of a gas of N particles (1000, 100 000,
// 1 000 000) with either piston (0 truvan, 1 elastic), the default settings
// otherwise, from the start of seed 1:
//   sweep/N/plain/N/P    the plain particle step
//   sweep/N/fast/N/P     the fast sweep, as the program runs it, over the
//                        first 2000 sweeps
// "per step" is the time per particle step, "bytes a particle" what the gas
// and the cache hold.
//   sweep/N/parts/N/P    sweep/N/fast timed in its parts, per particle step
//   sweep/N/stream/N     the floor: positions and steps streamed, nothing else
//   sweep/memory/N       what a gas of N particles (up to 10 000 000) and
//                        the cache hold, and what 100 sweeps add
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <memory>

#include <malloc.h>

#include "2-sim/measurement.h"
#include "2-sim/fast/fast_sweep.h"
#include "2-sim/init.h"
#include "2-sim/fast/marked_steps.h"
#include "2-sim/fast/piston_path.h"
#include "2-sim/settings.h"
#include "2-sim/step.h"
#include "2-sim/fast/sweep_pass.h"
#include "tests/support/gas_check.h"

namespace {

using namespace particulas;

constexpr long kRunSweeps = 30000;
constexpr long kReversal = 3000;  // the I of the program benchmark

template <typename Sweep>
void run(benchmark::State& state, Sweep sweep) {
    auto gas = std::make_unique<Gas>();
    init_gas(*gas, 1);
    long sweeps = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sweep(*gas));
        if (++sweeps == kReversal) gas->Vtruvan = -gas->Vtruvan;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

void BM_FastSweep(benchmark::State& state, SweepPass pass) {
    auto cache = std::make_unique<SweepCache>();
    run(state, [&cache, pass](Gas& gas) { return fast_sweep_with(gas, *cache, pass); });
}

void BM_PlainSweep(benchmark::State& state) { run(state, plain_sweep); }

// The fast sweep made as fast_sweep_with makes it (2-sim/fast/fast_sweep.cpp), its
// parts timed one by one: the piston's path, the vector pass, the steps of
// the particles it marked, and the measurement where one falls.  The clock
// is read eleven times a sweep, some 20 ns each, which the parts' sum shows
// above the whole; that the gas ends as fast_sweep leaves it is checked.
struct Parts {
    double piston = 0, pass = 0, marked = 0, measurement = 0;
    long marked_particles = 0, riders = 0;
};

using Clock = std::chrono::steady_clock;

// Bytes the program holds on the heap.
std::size_t heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;  // small blocks, and the large ones mapped on their own
}

double since(Clock::time_point& last) {
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last).count();
    last = now;
    return seconds;
}

void timed_range(Gas& gas, SweepCache& cache, int begin, int end, Parts& parts) {
    if (end == begin) return;
    Clock::time_point last = Clock::now();
    PistonPath piston(gas, end - begin);
    const float threshold = float_below(piston.lowest());
    const PistonSteps steps = start_range(gas, cache, piston, begin, end);
    parts.piston += since(last);
    for (int from = begin; from < end;) {
        const int to = std::min(end, (from / kChunk + 1) * kChunk);
        last = Clock::now();
        cache.marks.ready(from, to);
        best_sweep_pass()(gas, cache, from, to, threshold, cache.marks);
        parts.pass += since(last);
        // The marked coordinates as the pass left them (the bits outside
        // the chunk are set), and the riders among them.
        for (int w = from / 64; w < (to + 63) / 64; ++w) {
            for (int a = 0; a < 3; ++a) parts.marked_particles += std::popcount(~cache.marks.moved[a][w]);
            const int lo = std::max(from - 64 * w, 0), hi = std::min(to - 64 * w, 64);
            const std::uint64_t within = (hi == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << hi) - 1) >> lo << lo;
            parts.riders += std::popcount(cache.riders.listed[w] & within);
        }
        last = Clock::now();
        finish_marked(gas, cache, piston, steps, from, to);
        parts.marked += since(last);
        from = to;
    }
    gas.tempo += end - begin;
}

void BM_FastSweepParts(benchmark::State& state) {
    auto gas = std::make_unique<Gas>(), check = std::make_unique<Gas>();
    auto cache = std::make_unique<SweepCache>(), check_cache = std::make_unique<SweepCache>();
    init_gas(*gas, 1);
    *check = *gas;
    size_cache(*cache, kParticles);
    Parts parts;
    long sweeps = 0;
    for (auto _ : state) {
        const long due = static_cast<long>(kMeasurementInterval) - gas->tempo - 1;
        if (due < 0 || due >= kParticles) {
            timed_range(*gas, *cache, 0, kParticles, parts);
        } else {
            timed_range(*gas, *cache, 0, static_cast<int>(due) + 1, parts);
            Clock::time_point last = Clock::now();
            measure(*gas);
            parts.measurement += since(last);
            timed_range(*gas, *cache, static_cast<int>(due) + 1, kParticles, parts);
        }
        fast_sweep(*check, *check_cache);
        if (++sweeps == kReversal) gas->Vtruvan = check->Vtruvan = -gas->Vtruvan;
    }
    if (!testing::first_difference(*gas, *check).empty()) state.SkipWithError("the timed sweep left another gas");
    const double per_sweep = 1e9 / static_cast<double>(sweeps);
    state.counters["piston ns"] = parts.piston * per_sweep;
    state.counters["pass ns"] = parts.pass * per_sweep;
    state.counters["marked ns"] = parts.marked * per_sweep;
    state.counters["measurement ns"] = parts.measurement * per_sweep;
    state.counters["marked"] = static_cast<double>(parts.marked_particles) / static_cast<double>(sweeps);
    state.counters["riders"] = static_cast<double>(parts.riders) / static_cast<double>(sweeps);
}

// A gas of state.range(0) particles, with the piston rule state.range(1)
// (0 truvan, 1 elastic), swept by `sweep` from the start of seed 1, the
// piston and the measurements as in a default run.  A few sweeps first, so
// that the fast sweep's first, which learns every step, is not among those
// timed.  "bytes a particle": what the gas and the sweep's cache hold on
// the heap, over N, taken after the sweeps; "heap grown": bytes the heap
// grew by over the timed sweeps.
template <typename Sweep>
void run_of_n(benchmark::State& state, Sweep sweep) {
    const std::size_t heap_before = heap_in_use();
    GasSettings settings;
    settings.particles = static_cast<std::int32_t>(state.range(0));
    settings.piston = state.range(1) == 0 ? PistonRule::truvan : PistonRule::elastic;
    auto gas = std::make_unique<Gas>();
    init_gas(*gas, 1, settings);
    for (int s = 0; s < 3; ++s) sweep(*gas);
    const std::size_t heap_settled = heap_in_use();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sweep(*gas));
        benchmark::ClobberMemory();
    }
    state.counters["heap grown"] = static_cast<double>(heap_in_use()) - static_cast<double>(heap_settled);
    const double steps = static_cast<double>(settings.particles);
    state.SetItemsProcessed(state.iterations() * settings.particles);
    state.counters["per step"] =
        benchmark::Counter(steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes a particle"] = static_cast<double>(heap_in_use() - heap_before) / steps;
}

void BM_PlainOfN(benchmark::State& state) { run_of_n(state, plain_sweep); }

// sweep/N/fast's gas and sweeps, timed part by part as sweep/fast/parts
// times the default's (the clock read four times a chunk of kChunk
// particles), the parts given per particle step: where a large N's time
// goes.
void BM_FastPartsOfN(benchmark::State& state) {
    GasSettings settings;
    settings.particles = static_cast<std::int32_t>(state.range(0));
    settings.piston = state.range(1) == 0 ? PistonRule::truvan : PistonRule::elastic;
    auto gas = std::make_unique<Gas>();
    init_gas(*gas, 1, settings);
    auto cache = std::make_unique<SweepCache>();
    for (int s = 0; s < 3; ++s) fast_sweep(*gas, *cache);
    const int particles = settings.particles;
    Parts parts;
    for (auto _ : state) {
        const std::int64_t due = measurement_steps(*gas) - gas->tempo - 1;
        if (due < 0 || due >= particles) {
            timed_range(*gas, *cache, 0, particles, parts);
            continue;
        }
        timed_range(*gas, *cache, 0, static_cast<int>(due) + 1, parts);
        Clock::time_point last = Clock::now();
        measure(*gas);
        parts.measurement += since(last);
        timed_range(*gas, *cache, static_cast<int>(due) + 1, particles, parts);
    }
    const double steps = static_cast<double>(state.iterations()) * particles;
    state.counters["piston ns"] = parts.piston * 1e9 / steps;
    state.counters["pass ns"] = parts.pass * 1e9 / steps;
    state.counters["marked ns"] = parts.marked * 1e9 / steps;
    state.counters["measurement ns"] = parts.measurement * 1e9 / steps;
    // Coordinates marked and riders listed, a particle step.
    state.counters["marked"] = static_cast<double>(parts.marked_particles) / steps;
    state.counters["riders"] = static_cast<double>(parts.riders) / steps;
}

// The floor of a sweep of N particles that stays in memory order: every
// position read, its learnt step added and written back, as the vector pass
// would if it had no test to make (36 bytes a particle), and nothing else.
void BM_StreamOfN(benchmark::State& state) {
    const auto particles = static_cast<int>(state.range(0));
    ParticleArray arrays[6];
    for (ParticleArray& array : arrays) {
        array = ParticleArray(particles);
        for (int n = 0; n < particles; ++n) array[n] = 1e-6f * static_cast<float>(n % 97);
    }
    for (auto _ : state) {
        for (int a = 0; a < 3; ++a) {
            float* __restrict const pos = arrays[a].data();
            const float* __restrict const step = arrays[a + 3].data();
            for (int n = 0; n < particles; ++n) pos[n] += step[n];
        }
        benchmark::ClobberMemory();
    }
    state.counters["per step"] = benchmark::Counter(static_cast<double>(particles),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FastOfN(benchmark::State& state) {
    auto cache = std::make_unique<SweepCache>();
    run_of_n(state, [&cache](Gas& gas) { return fast_sweep(gas, *cache); });
}

BENCHMARK(BM_PlainSweep)->Name("sweep/plain")->Iterations(kRunSweeps);
BENCHMARK_CAPTURE(BM_FastSweep, best, best_sweep_pass())->Name("sweep/fast")->Iterations(kRunSweeps);
BENCHMARK_CAPTURE(BM_FastSweep, portable, sweep_pass_portable)->Name("sweep/fast/portable")->Iterations(kRunSweeps);
// Each iteration makes the fast sweep twice, once timed part by part and
// once as the program does, to compare: its time is not the sweep's.
BENCHMARK(BM_FastSweepParts)->Name("sweep/fast/parts")->Iterations(kRunSweeps);
BENCHMARK(BM_PlainOfN)->Name("sweep/N/plain")->ArgsProduct({{1000, 100000, 1000000}, {0, 1}})->Unit(benchmark::kMillisecond);
// What a gas of state.range(0) particles and the fast sweep's cache hold on
// the heap, a particle, and what the heap grows by over 100 sweeps after
// the first three: the one iteration is those 100 sweeps.
void BM_MemoryOfN(benchmark::State& state) {
    const auto particles = static_cast<std::int32_t>(state.range(0));
    const std::size_t before = heap_in_use();
    GasSettings settings;
    settings.particles = particles;
    auto gas = std::make_unique<Gas>();
    init_gas(*gas, 1, settings);
    const std::size_t with_gas = heap_in_use();
    auto cache = std::make_unique<SweepCache>();
    for (int s = 0; s < 3; ++s) fast_sweep(*gas, *cache);
    const std::size_t settled = heap_in_use();
    double grown = 0;
    for (auto _ : state) {
        const std::size_t from = heap_in_use();
        for (int s = 0; s < 100; ++s) benchmark::DoNotOptimize(fast_sweep(*gas, *cache));
        grown = static_cast<double>(heap_in_use()) - static_cast<double>(from);
    }
    state.counters["gas bytes a particle"] = static_cast<double>(with_gas - before) / particles;
    state.counters["cache bytes a particle"] = static_cast<double>(settled - with_gas) / particles;
    state.counters["heap grown"] = grown;
}

// The same 2000 sweeps for every N (the piston from 300 down to 200), so
// that every N sees the same stretch of the run; the plain step's cost does
// not depend on it.
constexpr long kSweepsOfN = 2000;
BENCHMARK(BM_FastOfN)
    ->Name("sweep/N/fast")
    ->ArgsProduct({{1000, 100000, 1000000}, {0, 1}})
    ->Iterations(kSweepsOfN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastPartsOfN)
    ->Name("sweep/N/parts")
    ->ArgsProduct({{1000, 100000, 1000000}, {0, 1}})
    ->Iterations(kSweepsOfN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamOfN)->Name("sweep/N/stream")->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryOfN)
    ->Name("sweep/memory")
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
