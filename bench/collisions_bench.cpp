// The collisions between sweeps (2-sim/collisions.h): sweeps with a round
// of collisions after each, a round alone, and its neighbour search.
// Run: build/bench/particulas_bench --benchmark_filter=collisions
//
//   collisions/fast+1000/D:10   fast sweeps, a round after each, on the
//                               starting gas of seed 1 with the volume held
//                               (300 x 300 x 300), the sweep's cache
//                               forgetting the particles a round wrote:
//                               items_per_second is sweeps a second with
//                               collisions, "round" a round's own time.  As
//                               many plain sweeps and rounds from the same
//                               start must then leave the same gas.
//   collisions/plain+1000/D:10  the same with the plain sweep
//   collisions/100000/D:2       a round alone for 100000 particles drawn as
//                               the starting gas draws them, a free flight
//                               with the box's walls between rounds,
//                               untimed; "per particle" its cost a particle
//   collisions/run+1000/D:10/forget:all
//   collisions/run+1000/D:10/forget:particles
//                               the run as the program makes it (6-run/
//                               run.h, --collisions 10 --piston-speed 0,
//                               its files held and never written), pass by
//                               pass over 20000 passes: items_per_second is
//                               passes a second headless.  forget:all: the
//                               fast sweep forgets every step after a round
//                               that changed anything (forget_steps, what
//                               the program's sweep has today);
//                               forget:particles: it forgets only the
//                               particles the round wrote
//                               (Sweep::forget_particles)
//   collisions/sweep+N/D:2      sweeps of the program (the plain step for
//                               more than 1000 particles) of N = 100000 and
//                               1000000 spheres of diameter 2, held, a
//                               round after each: "per particle step" is a
//                               sweep and its round over N; "bytes a
//                               particle" the round's scratch, "grew" what
//                               it took after the first round
//   collisions/cells/...        the neighbour search alone on the starting
//                               positions, with cells of the side given in
//                               tenths (side:0, its own choice: as narrow as
//                               the diameter allows)
// "collisions" and "candidates" (pairs closer than D) are a round's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "1-num/random.h"
#include "2-sim/collisions.h"
#include "2-sim/fast/fast_sweep.h"
#include "2-sim/init.h"
#include "2-sim/step.h"
#include "6-run/run.h"
#include "tests/support/gas_check.h"

namespace {

using namespace particulas;

using Clock = std::chrono::steady_clock;

// The particles of a benchmark, in arrays of any length.
struct Arrays {
    std::vector<float> x, y, z, Vx, Vy, Vz;
    Particles view() {
        return {x.data(), y.data(), z.data(), Vx.data(), Vy.data(), Vz.data(), static_cast<int>(x.size())};
    }
};

// n particles drawn as init_gas draws its 1000: six draws a particle from
// the generator seeded with 1, positions in [1, 301], velocities in
// [-50, 50].
Arrays drawn_gas(int n) {
    Arrays a;
    for (auto* v : {&a.x, &a.y, &a.z, &a.Vx, &a.Vy, &a.Vz}) v->resize(static_cast<std::size_t>(n));
    Random rng;
    srand(rng, 1);
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        a.x[i] = initial_position(rand(rng));
        a.y[i] = initial_position(rand(rng));
        a.z[i] = initial_position(rand(rng));
        a.Vx[i] = initial_velocity(rand(rng));
        a.Vy[i] = initial_velocity(rand(rng));
        a.Vz[i] = initial_velocity(rand(rng));
    }
    return a;
}

// One time step of free flight, reflected at the walls 0 and 300: enough
// to move the particles on between rounds, not the step of the model.
void fly(std::vector<float>& r, std::vector<float>& v) {
    for (std::size_t i = 0; i < r.size(); ++i) {
        r[i] += v[i] * 0.01f;
        if (r[i] <= 0) r[i] = 0, v[i] = -v[i];
        if (r[i] >= kBoxExtent) r[i] = kBoxExtent, v[i] = -v[i];
    }
}

struct Tally {
    std::int64_t collisions = 0, candidates = 0, rounds = 0;
    void count(std::int64_t made, const CollisionScratch& scratch) {
        collisions += made;
        candidates += static_cast<std::int64_t>(scratch.candidates.size());
        ++rounds;
    }
    void report(benchmark::State& state, int n) const {
        const double per_round = 1.0 / static_cast<double>(rounds);
        state.counters["collisions"] = static_cast<double>(collisions) * per_round;
        state.counters["candidates"] = static_cast<double>(candidates) * per_round;
        state.counters["per particle"] = benchmark::Counter(static_cast<double>(rounds) * n,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
};

const Box kCube{kBoxExtent, kBoxExtent, kBoxExtent};

double seconds_of(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void BM_CollideDrawnGas(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const double diameter = static_cast<double>(state.range(1));
    Arrays a = drawn_gas(n);
    CollisionScratch scratch;
    std::vector<int> changed;
    Tally tally;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        tally.count(collide(a.view(), kCube, diameter, scratch, &changed), scratch);
        state.SetIterationTime(seconds_of(start));
        fly(a.x, a.Vx);
        fly(a.y, a.Vy);
        fly(a.z, a.Vz);
    }
    tally.report(state, n);
}

// What the fast sweep must forget of the particles a round wrote: their
// steps unknown (NaN, 2-sim/fast/fast_sweep.h), which is what forget_steps
// makes of every step.
void forget_particles(SweepCache& cache, const std::vector<int>& changed) {
    for (AxisCache& axis : cache.axis) {
        for (const int i : changed) axis.delta[i] = std::numeric_limits<float>::quiet_NaN();
    }
}

// Sweeps with a round of collisions after each, from the starting gas of
// seed 1 with the volume held; "round" is the time of the round alone.
// After the fast ones, as many plain sweeps and rounds from the same start
// must leave the same gas.
void BM_SweepsWithCollisions(benchmark::State& state, bool fast) {
    const double diameter = static_cast<double>(state.range(0));
    auto gas = std::make_unique<Gas>(), start = std::make_unique<Gas>();
    auto cache = std::make_unique<SweepCache>();
    init_gas(*gas, 1);
    gas->Vtruvan = 0;  // the volume held: the box stays 300 x 300 x 300
    *start = *gas;
    CollisionScratch scratch;
    std::vector<int> changed;
    Tally tally;
    double round = 0;
    // `timed`: the sweeps the benchmark counts, whose rounds it times.
    auto sweep = [&](Gas& g, bool fast_sweeps, bool timed) {
        const Particles view{g.x, g.y, g.z, g.Vx, g.Vy, g.Vz, kParticles};
        fast_sweeps ? fast_sweep(g, *cache) : plain_sweep(g);
        const Clock::time_point begin = Clock::now();
        const std::int64_t made = collide(view, {kBoxExtent, g.Ly, kBoxExtent}, diameter, scratch, &changed);
        if (timed) round += seconds_of(begin), tally.count(made, scratch);
        if (fast_sweeps) forget_particles(*cache, changed);
    };
    for (auto _ : state) sweep(*gas, fast, true);
    const std::int64_t sweeps = state.iterations();
    state.SetItemsProcessed(sweeps);
    state.counters["round"] = round / static_cast<double>(sweeps);
    tally.report(state, kParticles);
    if (fast) {
        for (std::int64_t s = 0; s < sweeps; ++s) sweep(*start, false, false);
        if (!testing::first_difference(*gas, *start).empty()) state.SkipWithError("the plain sweeps left another gas");
    }
}

// range(0) particles, diameter range(1), cells of side range(2) / 10.
void BM_CellSide(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const double diameter = static_cast<double>(state.range(1));
    const double side = static_cast<double>(state.range(2)) / 10;
    Arrays a = drawn_gas(n);
    const Positions r{a.x.data(), a.y.data(), a.z.data(), n};
    NeighbourScratch scratch;
    std::vector<Pair> pairs;
    for (auto _ : state) {
        close_pairs(r, kCube, diameter, scratch, pairs, side);
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["candidates"] = static_cast<double>(pairs.size());
    state.counters["per particle"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The scratch a round keeps, in bytes.
std::size_t scratch_bytes(const CollisionScratch& s) {
    const NeighbourScratch& c = s.cells;
    return c.cell.capacity() * sizeof c.cell[0] + c.first.capacity() * sizeof c.first[0] +
           c.here.capacity() * sizeof c.here[0] + c.then.capacity() * sizeof c.then[0] +
           c.listed.capacity() * sizeof c.listed[0] + s.candidates.capacity() * sizeof s.candidates[0];
}

// The run of `particulas --headless --collisions D --piston-speed 0`, its
// files held (never opened, so never written), driven pass by pass.
void BM_RunWithCollisions(benchmark::State& state, bool per_particle) {
    constexpr long kPasses = 20000;
    const double diameter = static_cast<double>(state.range(0));
    auto cache = std::make_unique<SweepCache>();
    Sweep sweep{[&cache](Gas& g) { return fast_sweep(g, *cache); }, [&cache] { forget_steps(*cache); }};
    if (per_particle) sweep.forget_particles = [&cache](const std::vector<int>& changed) { forget_particles(*cache, changed); };
    for (auto _ : state) {
        state.PauseTiming();
        forget_steps(*cache);
        RunSettings settings;
        settings.seconds = 1;
        settings.sweeps = kPasses;
        settings.gas.diameter = diameter;
        settings.gas.piston_speed = 0;
        settings.messages = nullptr;
        settings.seen = false;
        settings.hold_files = true;
        auto run = std::make_unique<Run>(std::move(settings), sweep);
        run->start(0);
        state.ResumeTiming();
        while (run->pass()) {
        }
        benchmark::DoNotOptimize(run->gas().k);
    }
    state.SetItemsProcessed(state.iterations() * kPasses);
}

// Sweeps of a large held gas of spheres, each with its round.
void BM_LargeGasWithCollisions(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const double diameter = static_cast<double>(state.range(1));
    GasSettings settings;
    settings.particles = n;
    settings.piston_speed = 0;
    settings.diameter = diameter;
    auto gas = std::make_unique<Gas>(n);
    auto cache = std::make_unique<SweepCache>();
    init_gas(*gas, 1, settings);
    CollisionScratch scratch;
    std::vector<int> changed;
    std::size_t first = 0;
    std::int64_t collisions = 0, rounds = 0;
    for (auto _ : state) {
        fast_sweep(*gas, *cache);
        collisions += collide(*gas, diameter, scratch, &changed);
        if (rounds++ == 0) first = scratch_bytes(scratch);
    }
    state.counters["per particle step"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["collisions"] = static_cast<double>(collisions) / static_cast<double>(rounds);
    state.counters["bytes a particle"] = static_cast<double>(scratch_bytes(scratch)) / n;
    state.counters["grew"] = static_cast<double>(scratch_bytes(scratch) - first);
}

BENCHMARK_CAPTURE(BM_RunWithCollisions, all, false)->Name("collisions/run+1000/D:10/forget:all")->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunWithCollisions, particles, true)
    ->Name("collisions/run+1000/D:10/forget:particles")
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeGasWithCollisions)
    ->Name("collisions/sweep")
    ->ArgNames({"", "D"})
    ->Args({100000, 2})
    ->Args({1000000, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SweepsWithCollisions, fast, true)->Name("collisions/fast+1000")->ArgName("D")->Arg(10)->UseRealTime();
BENCHMARK_CAPTURE(BM_SweepsWithCollisions, plain, false)->Name("collisions/plain+1000")->ArgName("D")->Arg(10)->UseRealTime();
BENCHMARK(BM_CollideDrawnGas)->Name("collisions")->ArgNames({"", "D"})->Args({100000, 2})->UseManualTime();
BENCHMARK(BM_CellSide)
    ->Name("collisions/cells")
    ->ArgNames({"", "D", "side"})
    ->ArgsProduct({{1000}, {10}, {0, 101, 150, 200, 240, 300, 400}})
    ->ArgsProduct({{100000}, {2}, {0, 21, 30, 40, 50, 65, 80}});

}  // namespace
