// The fast sweep against the plain step that defines it (2-sim/step.h): the
// same state, field for field and bit for bit, after every sweep, with every
// pass the machine has; and the shortcuts it rests on, held to Real over
// every position of chosen binades.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "1-num/bit_cast.h"
#include "2-sim/fast/double_moves.h"
#include "2-sim/fast/fast_sweep.h"
#include "2-sim/init.h"
#include "2-sim/settings.h"
#include "2-sim/fast/piston_path.h"
#include "2-sim/step.h"
#include "2-sim/fast/sweep_pass.h"
#include "tests/support/gas_check.h"
#include "tests/support/gas_fixture.h"

namespace particulas {
namespace {

using testing::broken_invariant;
using testing::first_difference;

struct PassCase {
    const char* name;
    SweepPass pass;
};

// The portable pass always, the AVX2 one where the machine has it, and the
// WebAssembly SIMD one in the builds for node (tests/web/sweep).
std::vector<PassCase> machine_passes() {
    std::vector<PassCase> passes = {{"portable", sweep_pass_portable}};
#if defined(__x86_64__)
    if (sweep_pass_avx2_usable()) passes.push_back({"avx2", sweep_pass_avx2});
#endif
#if defined(__wasm_simd128__)
    passes.push_back({"simd128", sweep_pass_simd128});
#endif
    return passes;
}

// The two sweeps side by side, and the user's I pressed on both.
struct SideBySide {
    SweepPass pass;
    std::unique_ptr<Gas> fast = std::make_unique<Gas>();
    std::unique_ptr<Gas> plain = std::make_unique<Gas>();
    std::unique_ptr<SweepCache> cache = std::make_unique<SweepCache>();
    long sweeps = 0;

    explicit SideBySide(SweepPass p) : pass(p) {}
    // A new gas on both sides, and on the fast one nothing learnt kept.
    void start(std::int32_t seed, const GasSettings& settings = {}) {
        *plain = Gas{};
        init_gas(*plain, seed, settings);
        *fast = *plain;
        forget_steps(*cache);
    }
    // Both sweeps once; an empty string when they agree in every bit (and,
    // when asked, the state keeps its invariants).
    std::string sweep(bool check_invariants = true) {
        ++sweeps;
        const bool due_fast = fast_sweep_with(*fast, *cache, pass);
        const bool due_plain = plain_sweep(*plain);
        const std::string at = "sweep " + std::to_string(sweeps) + ": ";
        if (due_fast != due_plain) return at + "one sweep made a measurement, the other did not";
        if (std::string d = first_difference(*fast, *plain); !d.empty()) return at + d;
        if (check_invariants) {
            if (std::string b = broken_invariant(*plain); !b.empty()) return at + b;
        }
        return {};
    }
    void press_I() {
        fast->Vtruvan = -fast->Vtruvan;
        plain->Vtruvan = -plain->Vtruvan;
    }
};

void PrintTo(const PassCase& pass, std::ostream* out) { *out << pass.name; }

class FastSweep : public ::testing::TestWithParam<PassCase> {};

INSTANTIATE_TEST_SUITE_P(EveryPass, FastSweep, ::testing::ValuesIn(machine_passes()),
                         [](const auto& info) { return std::string(info.param.name); });

// v / 100 is an odd multiple of 2^-16, half the float spacing of [256, 512),
// and v * 0.01 so close to it that the plain step's 64-bit product lands on
// it: every move in that binade is a halfway case, its float going by the
// parity of the position.
const float kHalfwayIn256 = 20025.0f / 16384;
// Here v / 100 is an odd multiple of 2^-18 in [64, 128), but v * 0.01 is not
// quite on it: a double cannot tell the two apart, the 64-bit product can.
const float kNearlyHalfwayIn64 = -0x1.2bd9b8p+5f;

// Particles at the shortcuts' edges, planted in a gas below a piston at Ly:
// each row one particle, its position and velocity on one or more axes (NaN:
// as drawn).
struct Planted {
    const char* what;
    float x, y, z, Vx, Vy, Vz;
};

void plant_edges(Gas& gas, double Ly) {
    const float N = std::numeric_limits<float>::quiet_NaN();
    const float rider = static_cast<float>(Ly) - 0.1f;
    const Planted planted[] = {
        {"halfway steps up towards x = 300", 260, N, N, kHalfwayIn256, N, N},
        {"halfway steps down from z = 299", N, N, 299, N, N, -kHalfwayIn256},
        {"a step the double cannot tell, down through [64, 128)", 127.9f, N, N, kNearlyHalfwayIn64, N, N},
        // The step is -1/4 there, but the move 0.3 units short of it, so the
        // plain step's move from 64.25 ends just below 64, not on it.
        {"lands on the lower edge 64, where its step would mislead", 64.5f, N, N, -25.0002288818359375f, N, N},
        {"lands on the upper edge 128", N, N, 127.5f, N, N, 25},
        {"lands on 300", 299.5f, N, N, 25, N, N},
        {"lands on 0", N, N, 0.5f, N, N, -25},
        {"starts on the edge 256 and goes down", 256, N, N, -1, N, N},
        {"stays on the edge 128", N, N, 128, N, N, 0},
        {"subnormal x moving out", 0x1p-140f, N, N, 1e-3f, N, N},
        {"smallest normal z moving in", N, N, 0x1p-126f, N, N, -1e-3f},
        {"at rest on both far axes, +0 and -0", 100, N, 200, 0, N, -0.0f},
        {"rides the piston from below", N, rider, N, N, 2, N},
        {"rides the piston, slower than it", N, rider + 0.05f, N, N, -3, N},
        {"hardly moves along y", N, 10, N, N, 1e-30f, N},
        {"in the corner, all three at once", 0.05f, 0.05f, 0.05f, -10, -10, -10},
    };
    int n = 0;
    for (const Planted& p : planted) {
        auto set = [](float& field, float value) {
            if (!std::isnan(value)) field = value;
        };
        set(gas.x[n], p.x);
        set(gas.y[n], p.y);
        set(gas.z[n], p.z);
        set(gas.Vx[n], p.Vx);
        set(gas.Vy[n], p.Vy);
        set(gas.Vz[n], p.Vz);
        ++n;
    }
}

// Two particles meet the wall through the origin in one sweep, the first
// by a move the double vouches for, made in the vector loop, the second by
// one it cannot (the sum in double is exactly 0, the 64-bit one just below),
// made again in Real: their sums must still add to mtx in particle order.
// mtx is chosen so that the other order rounds otherwise, and no other
// particle moves along x.
TEST_P(FastSweep, WallSumsThroughTheOriginAddInParticleOrder) {
    const float start = 16777208;  // 2^24 - 8: the float spacing is 1 below 2^24, 2 above
    const float first_v = 0.0625f, second_v = 0.390625f;  // 20 v: 1.25 and 7.8125
    const auto add = [](float mt, float v) { return static_cast<float>(static_cast<Real>(v) * kMomentumFactor + mt); };
    ASSERT_NE(add(add(start, first_v), second_v), add(add(start, second_v), first_v));

    SideBySide run(GetParam().pass);
    run.start(3);
    for (Gas* gas : {run.plain.get(), run.fast.get()}) {
        for (int n = 0; n < kParticles; ++n) {
            gas->x[n] = 150;
            gas->Vx[n] = 0;
        }
        gas->x[3] = 0.0003f;
        gas->Vx[3] = -first_v;
        gas->x[7] = 0x1p-8f;  // and -0.390625 * 0.01 is -2^-8 in double
        gas->Vx[7] = -second_v;
        gas->mtx = start;
    }
    ASSERT_EQ(run.sweep(false), "");
    EXPECT_EQ(run.fast->mtx, add(add(start, first_v), second_v));
}

// From a start near one bound, down (or up) to it, back across the whole box
// to the other bound, and back in again.  At each bound the user presses I
// right after the sweep in which the piston reversed there, and once more a
// sweep later.  Each start is chosen so that the first bound is met in the
// very last step of sweep 100: the I right after it then holds the piston at
// the bound, reversing it at every step, until the second I lets it go.  The
// far bound is met wherever its passage brings it, within a sweep, and the I
// sends the piston back into it.  The gas carries the particles of
// plant_edges on the way.
struct Passage {
    const char* what;
    double Ly, Vtruvan;  // the piston at the start
    bool bottom_first;
};

TEST_P(FastSweep, EqualsThePlainStepThroughBothBoundsAndTheUsersReversals) {
    const Passage passages[] = {
        {"down to 20, held, up to 300", 25.0 - 1e-5, -0.005, true},
        {"up to 300, held, down to 20", 295.0 + 1e-5, 0.005, false},
    };
    for (const Passage& passage : passages) {
        SCOPED_TRACE(passage.what);
        SideBySide run(GetParam().pass);
        run.start(4242);
        run.fast->Ly = run.plain->Ly = passage.Ly;
        run.fast->Vtruvan = run.plain->Vtruvan = passage.Vtruvan;
        plant_edges(*run.plain, passage.Ly);
        plant_edges(*run.fast, passage.Ly);

        long reversed_at[2] = {0, 0};  // [bottom, top]: the sweep of the first reversal there
        double after_second_press[2] = {0, 0};  // Ly as the sweep between the two presses left it
        long second_press = 0;
        double lowest = 300, highest = 20;
        while (run.sweeps < 7000) {
            const double before = run.plain->Vtruvan;
            ASSERT_EQ(run.sweep(), "");
            const Gas& gas = *run.plain;
            lowest = std::fmin(lowest, gas.Ly);
            highest = std::fmax(highest, gas.Ly);
            if (run.sweeps == second_press) {
                after_second_press[gas.Ly < 160 ? 0 : 1] = gas.Ly;
                run.press_I();
            }
            const int bound = gas.Ly < 160 ? 0 : 1;
            if (gas.Vtruvan != before && reversed_at[bound] == 0 && second_press < run.sweeps) {
                reversed_at[bound] = run.sweeps;
                run.press_I();
                second_press = run.sweeps + 1;
            }
            if (reversed_at[0] != 0 && reversed_at[1] != 0 && run.sweeps > second_press + 100) break;
        }

        const int first = passage.bottom_first ? 0 : 1;
        EXPECT_EQ(reversed_at[first], 100) << "the start did not meet its bound in the last step of sweep 100";
        ASSERT_NE(reversed_at[1 - first], 0) << "the piston never reached the far bound";
        // Held: the sweep between the two presses ended where it began, at
        // or beyond the bound.
        if (passage.bottom_first) {
            EXPECT_LE(after_second_press[0], 20.0);
        } else {
            EXPECT_GT(after_second_press[1], 300.0);
        }
        EXPECT_LE(lowest, 20.0 + 0.05) << "the piston never came within a sweep of 20";
        EXPECT_GE(highest, 300.0 - 0.05) << "the piston never came within a sweep of 300";
        EXPECT_GE(run.plain->k, 25) << "too few measurements on the way";
    }
}

// Every setting of a gas, fast against plain from the same start, the
// state compared after every sweep: N from 1 to 100 000 (odd, even, a
// power of two, chunks of the sweep and not), the piston held, slow, at the
// default speed and at the fastest, at and between both bounds, both rules,
// a measurement every sweep and every 200.  The user's I is pressed twice
// at a third of the way, which turns the piston for one sweep.  The fast
// sweep serves every row, and learns in every one.  Where a row's piston
// goes: through both bounds; held where it started; a few sweeps' way; or,
// started on the bound 20 and moving, trapped there until the I lets it
// go: Ly exactly 20 turns the piston as a position below it does, so from
// 20 it turns down, back to 20, and down again.
TEST_P(FastSweep, EqualsThePlainStepForEverySetting) {
    enum class Way { both_bounds, held, a_few_sweeps, trapped_on_20 };
    struct Row {
        const char* what;
        int particles;
        double piston_speed, height;
        std::optional<double> temperature;
        int measure_every;
        PistonRule piston;
        long sweeps;
        Way way;
    };
    const auto truvan = PistonRule::truvan, elastic = PistonRule::elastic;
    const auto both = Way::both_bounds, held = Way::held, few = Way::a_few_sweeps, trapped = Way::trapped_on_20;
    const Row rows[] = {
        {"one particle", 1, 5, 300, {}, 200, truvan, 12000, both},
        {"one particle, elastic, the fastest piston", 1, 1000, 150, {}, 1, elastic, 200, both},
        {"one particle from the bound 20", 1, 1000, 20, {}, 1, truvan, 100, trapped},
        {"seven, slow, elastic, hot, measured every 7 sweeps", 7, 1, 150, 3200, 7, elastic, 42000, both},
        {"seven, fast, hot, measured every 7 sweeps", 7, 50, 21.5, 3200, 7, truvan, 1300, both},
        {"eight at the fastest piston, measured every sweep", 8, 1000, 300, {}, 1, truvan, 300, both},
        {"eight held on the bound 20, elastic", 8, 0, 20, {}, 200, elastic, 400, held},
        {"seven held on the bound 20, turned at every step", 7, 0, 20, {}, 3, truvan, 400, held},
        {"1000 held at 150, cold", 1000, 0, 150, 200, 200, truvan, 400, held},
        {"1000 held on the bound 20", 1000, 0, 20, {}, 200, truvan, 400, held},
        {"1000 held at the top, 300, elastic", 1000, 0, 300, {}, 1, elastic, 300, held},
        {"1000 slow from 150, measured every sweep", 1000, 1, 150, {}, 1, truvan, 800, few},
        {"1000 from the binade's edge 256", 1000, 20, 256, {}, 50, truvan, 3200, both},
        {"1000 very hot, measured every 3 sweeps", 1000, 137.5, 300, 1e6, 3, truvan, 900, both},
        {"1000 with the elastic piston", 1000, 5, 300, {}, 200, elastic, 11500, both},
        {"1000 elastic at the fastest piston from 150", 1000, 1000, 150, {}, 1, elastic, 150, both},
        {"1000 elastic from the bound 20", 1000, 5, 20, {}, 200, elastic, 300, trapped},
        {"4096", 4096, 300, 300, {}, 100, truvan, 250, both},
        {"4096, elastic", 4096, 50, 300, {}, 200, elastic, 1250, both},
        {"10007 with the elastic piston", 10007, 300, 200, 800, 13, elastic, 250, both},
        {"10007 at the fastest piston from the bound 20", 10007, 1000, 20, {}, 1, truvan, 70, trapped},
        {"100 000 at the fastest piston", 100000, 1000, 300, {}, 200, truvan, 70, both},
        {"100 000, elastic, at the fastest piston", 100000, 1000, 150, {}, 1, elastic, 70, both},
        {"100 000, elastic, from 150", 100000, 5, 150, {}, 1, elastic, 6, few},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GasSettings settings;
        settings.particles = row.particles;
        settings.piston_speed = row.piston_speed;
        settings.height = row.height;
        settings.temperature = row.temperature;
        settings.measure_every = row.measure_every;
        settings.piston = row.piston;
        ASSERT_TRUE(settings_faults(settings).empty());
        EXPECT_TRUE(fast_sweep_serves(settings));

        SideBySide run(GetParam().pass);
        run.start(7, settings);
        double lowest = row.height, highest = row.height, highest_unpressed = row.height;
        long measured = 0;
        for (long s = 0; s < row.sweeps; ++s) {
            ASSERT_EQ(run.sweep(false), "");
            if (run.plain->tempo == 0) ++measured;
            if (s < row.sweeps / 3) highest_unpressed = std::fmax(highest_unpressed, run.plain->Ly);
            if (s == row.sweeps / 3 || s == row.sweeps / 3 + 1) run.press_I();
            lowest = std::fmin(lowest, run.plain->Ly);
            highest = std::fmax(highest, run.plain->Ly);
        }
        bool learnt = false;
        for (const AxisCache& axis : run.cache->axis) {
            for (float step : axis.delta) learnt = learnt || !std::isnan(step);
        }
        EXPECT_TRUE(learnt);
        EXPECT_GE(measured, std::min<long>(2, row.sweeps / row.measure_every));
        const double sweep_move = row.piston_speed * 0.01;
        switch (row.way) {
            case Way::both_bounds:
                EXPECT_LE(lowest, 20 + sweep_move) << "the piston never came within a sweep of 20";
                EXPECT_GE(highest, 300 - sweep_move) << "the piston never came within a sweep of 300";
                break;
            case Way::held: EXPECT_EQ(run.plain->Ly, row.height); break;
            case Way::a_few_sweeps: EXPECT_NE(run.plain->Ly, row.height); break;
            case Way::trapped_on_20: EXPECT_LE(highest_unpressed, 20.0); break;
        }
    }
}

// The user's I pressed at the bound 20 every sweep with an odd N: a piston
// below 20 by more than a move reverses at every step and comes back where
// it was, so that an odd number of steps leaves it one move lower, turned,
// and the I turns it down again.  Sweep after sweep it walks down, past 0
// and on, below the particles: every step then meets the wall through the
// origin and the piston at once.  The plain step has the rule; the fast
// sweep follows it, at the default speed (a move of 5/7 of 0.01) and at the
// fastest, for both pistons.  With an even N the walk does not happen: the
// sweep ends where it began.
TEST_P(FastSweep, APistonTheKeysWalkBelowZeroIsThePlainStepsToo) {
    struct Walk {
        const char* what;
        int particles;
        double piston_speed;
        PistonRule piston;
        long sweeps;
    };
    const Walk walks[] = {
        {"seven at the default speed", 7, 5, PistonRule::truvan, 3200},
        {"seven at the fastest piston, elastic", 7, 1000, PistonRule::elastic, 200},
        {"1001 at the fastest piston", 1001, 1000, PistonRule::truvan, 2200},
        {"1000 stays where it was", 1000, 1000, PistonRule::truvan, 100},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.what);
        GasSettings settings;
        settings.particles = walk.particles;
        settings.piston_speed = walk.piston_speed;
        // The bound met in the last step of the first sweep.
        const double move = walk.piston_speed / walk.particles * 0.01;
        settings.height = 20 + (walk.particles - 0.5) * move;
        settings.piston = walk.piston;
        SideBySide run(GetParam().pass);
        run.start(5, settings);
        long pressed = 0;
        double lowest = settings.height;
        while (run.sweeps < walk.sweeps) {
            const double before = run.plain->Vtruvan;
            ASSERT_EQ(run.sweep(false), "");
            if (pressed > 0 || run.plain->Vtruvan != before) {
                run.press_I();
                ++pressed;
            }
            lowest = std::fmin(lowest, run.plain->Ly);
        }
        if (walk.particles % 2 != 0) {
            EXPECT_LT(lowest, -move) << "the piston never walked below 0";
        } else {
            EXPECT_GT(lowest, 20 - 2 * move) << "an even N walked";
        }
    }
}

// Argument 8: particles riding the descending piston, stepped by the list of
// riders, in a gas at rest (which the piston catches, every particle at
// once, when it comes down to 150), from 300 down to the bound at 20 and
// back up, through the binade edges 256, 128, 64 and 32, while the piston
// is moved up within its binade and down across 256, slowed and sped up
// again, and turned by the user.  The riders planted start just below the piston: up faster than
// it and slower, with partners that ride and partners that escape it, and
// velocities so slow that the reflection of the partner does not give the
// velocity back.
TEST_P(FastSweep, RidersOfThePistonStepAsThePlainStep) {
    const float slow_velocities[] = {0x1.a36e2ep-14f, 0x1.10a138p-13f, 0.0039f, 0.00392f, 0.0078f, 0.005f, 0, -0.0f};
    const float velocities[] = {1, 2.5f, 4.98f, 4.995f, 5.005f, 4.9999f, -2, -4.98f, -4.995f, -5.01f, 12, -12};
    int unpaired = 0;
    for (float v : slow_velocities) {
        unpaired += bit_cast<std::uint32_t>(extended_reflection(extended_reflection(v, kInitialVtruvan), kInitialVtruvan)) !=
                    bit_cast<std::uint32_t>(v);
    }
    ASSERT_GE(unpaired, 2) << "no planted velocity whose partner's reflection is another";

    struct Change {
        long after;  // sweeps
        const char* what;
        std::function<void(Gas&)> make;
    };
    const Change changes[] = {
        {100, "the piston moved up within its binade", [](Gas& gas) { gas.Ly += 0.3; }},
        {400, "the piston slowed", [](Gas& gas) { gas.Vtruvan = -0.004; }},
        {500, "the piston as fast as before", [](Gas& gas) { gas.Vtruvan = kInitialVtruvan; }},
        {855, "the piston moved down across 256", [](Gas& gas) { gas.Ly -= 2.75; }},
        {2000, "I", [](Gas& gas) { gas.Vtruvan = -gas.Vtruvan; }},
        {2050, "I again", [](Gas& gas) { gas.Vtruvan = -gas.Vtruvan; }},
    };
    SideBySide run(GetParam().pass);
    testing::quiet_gas(*run.plain);
    int n = 0;
    for (const float* list : {slow_velocities, velocities}) {
        const std::size_t size = list == slow_velocities ? std::size(slow_velocities) : std::size(velocities);
        for (std::size_t i = 0; i < size; ++i, ++n) {
            run.plain->y[n] = 299.96f - 0.002f * static_cast<float>(i);
            run.plain->Vy[n] = list[i];
        }
    }
    *run.fast = *run.plain;
    forget_steps(*run.cache);
    std::size_t next = 0;
    double lowest = kInitialLy;
    while (run.sweeps < 6200) {
        ASSERT_EQ(run.sweep(false), "");
        if (next < std::size(changes) && run.sweeps == changes[next].after) {
            SCOPED_TRACE(changes[next].what);
            changes[next].make(*run.fast);
            changes[next].make(*run.plain);
            ++next;
        }
        lowest = std::fmin(lowest, run.plain->Ly);
    }
    EXPECT_LE(lowest, kPistonBottom + 0.05) << "the piston never came within a sweep of 20";
    EXPECT_GT(run.plain->Ly, lowest + 10) << "the piston did not go back up";
}

// The rule of the fast sweep's cache: whatever writes a particle between
// sweeps (a test, init_gas, another gas altogether, collisions) forgets the
// steps, all at once or of the particles it wrote, and from there the
// sweeps go on bit for bit equal to the plain step, whatever state the write
// left; writes that touch no particle (the I key, the piston, the count of
// steps) need nothing.  Each write is made on both gases after the cache has
// learnt, once forgetting every step and once the written particles' only.
TEST_P(FastSweep, AfterAnyWriteTheSweepsGoOnAsThePlainSteps) {
    struct Write {
        const char* what;
        std::vector<int> particles;  // written, so their steps are forgotten
        std::function<void(Gas&)> make;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<int> everyone(kParticles);
    for (int n = 0; n < kParticles; ++n) everyone[n] = n;
    const Write writes[] = {
        {"a particle moved within its binade", {3}, [](Gas& gas) { gas.x[3] = 140.25f; gas.y[3] = 129.5f; }},
        {"a particle moved to another binade", {4}, [](Gas& gas) { gas.z[4] = 3.0f; gas.x[4] = 299.75f; }},
        {"a velocity reversed", {5}, [](Gas& gas) { gas.Vx[5] = -gas.Vx[5]; }},
        {"a velocity changed by one bit", {6}, [](Gas& gas) { gas.Vy[6] = std::nextafter(gas.Vy[6], 100.0f); }},
        {"a velocity made -0 and +0", {7}, [](Gas& gas) { gas.Vx[7] = -0.0f; gas.Vz[7] = 0.0f; }},
        {"two particles swapped", {8, 900},
         [](Gas& gas) {
             std::swap(gas.x[8], gas.x[900]);
             std::swap(gas.Vx[8], gas.Vx[900]);
             std::swap(gas.y[8], gas.y[900]);
         }},
        {"velocities exchanged along y, as a collision does", {20, 21, 22, 999},
         [](Gas& gas) {
             std::swap(gas.Vy[20], gas.Vy[21]);
             std::swap(gas.Vy[22], gas.Vy[999]);
         }},
        {"a new gas drawn in its place", everyone, [](Gas& gas) { init_gas(gas, 77); }},
        {"a particle on a wall and one beyond it", {9, 10}, [](Gas& gas) { gas.x[9] = 0; gas.z[10] = -0.5f; }},
        {"a velocity made halfway, a position put on an edge", {11},
         [](Gas& gas) { gas.x[11] = 280; gas.Vx[11] = kHalfwayIn256; gas.z[11] = 128; }},
        {"positions made subnormal, infinite and NaN", {12, 13, 14},
         [inf, nan](Gas& gas) { gas.x[12] = 0x1p-140f; gas.y[13] = inf; gas.z[14] = nan; }},
        {"velocities made infinite and NaN", {15, 16}, [inf, nan](Gas& gas) { gas.Vx[15] = -inf; gas.Vy[16] = nan; }},
        {"the piston reversed (I) and moved", {}, [](Gas& gas) { gas.Vtruvan = -gas.Vtruvan; gas.Ly = 20.00001; }},
        {"a measurement due inside the sweep", {}, [](Gas& gas) { gas.tempo = 199500; }},
    };
    SideBySide run(GetParam().pass);
    for (const Write& write : writes) {
        for (const bool one_by_one : {false, true}) {
            SCOPED_TRACE(std::string(write.what) + (one_by_one ? ", forgotten one by one" : ", all forgotten"));
            run.start(12);
            for (int s = 0; s < 20; ++s) ASSERT_EQ(run.sweep(), "");
            write.make(*run.fast);
            write.make(*run.plain);
            if (one_by_one) {
                forget_particles(*run.cache, write.particles);
            } else if (!write.particles.empty()) {
                forget_steps(*run.cache);
            }
            for (int s = 0; s < 20; ++s) ASSERT_EQ(run.sweep(false), "") << "after the write";
        }
    }
}

// Collisions change the particles they pair, riders of the piston among
// them: forgetting a rider takes it off the list of riders, whatever of it
// was written (its y and Vy, or only its x), and the sweeps go on as the
// plain step's.  The piston is brought down to 150 first, where riders
// gather under it.
TEST_P(FastSweep, ForgettingARiderTakesItOffTheList) {
    SideBySide run(GetParam().pass);
    run.start(12);
    run.fast->Ly = run.plain->Ly = 151;
    for (int s = 0; s < 300; ++s) ASSERT_EQ(run.sweep(false), "");
    std::vector<int> riders;
    for (int n = 0; n < kParticles; ++n) {
        if (run.cache->riders.listed[n / 64] >> (n % 64) & 1) riders.push_back(n);
    }
    ASSERT_GE(riders.size(), 4u) << "too few riders under the piston";
    const std::int64_t listed = run.cache->riders.count;
    ASSERT_EQ(listed, static_cast<std::int64_t>(riders.size()));
    for (Gas* gas : {run.fast.get(), run.plain.get()}) {
        gas->Vy[riders[0]] = -gas->Vy[riders[0]];
        gas->y[riders[1]] = gas->y[riders[1]] - 1;
        std::swap(gas->Vy[riders[2]], gas->Vy[riders[3]]);
        gas->x[riders[3]] = 10;
    }
    forget_particles(*run.cache, std::vector<int>(riders.begin(), riders.begin() + 4));
    EXPECT_EQ(run.cache->riders.count, listed - 4);
    for (int n : {riders[0], riders[1], riders[2], riders[3]}) {
        EXPECT_EQ(run.cache->riders.listed[n / 64] >> (n % 64) & 1, 0u) << "particle " << n;
    }
    for (int s = 0; s < 200; ++s) ASSERT_EQ(run.sweep(false), "");
}

// The rule checked, in a build with PARTICULAS_CHECK_STEPS: a particle
// written between sweeps without forgetting its steps stops the next sweep
// with a message naming it, where it could have gone wrong in silence; a
// particle forgotten on its own is the sweep's to learn from.
TEST(FastSweepRule, AWriteThatForgetsNothingIsCaught) {
#if defined(PARTICULAS_CHECK_STEPS)
    SideBySide run(best_sweep_pass());
    run.start(12);
    ASSERT_EQ(run.sweep(), "");
    for (Gas* gas : {run.fast.get(), run.plain.get()}) {
        gas->Vx[5] = -gas->Vx[5];
        gas->y[9] = 33;
    }
    forget_particle(*run.cache, 5);
    EXPECT_DEATH(fast_sweep(*run.fast, *run.cache), "particle 9 was written between two sweeps");
    forget_particle(*run.cache, 9);
    EXPECT_EQ(run.sweep(false), "") << "forgotten, the writes are the sweep's to learn from";
    run.fast->Vz[700] = run.plain->Vz[700] = 1;
    EXPECT_DEATH(fast_sweep(*run.fast, *run.cache), "particle 700 was written between two sweeps");
    forget_steps(*run.cache);
    EXPECT_EQ(run.sweep(false), "") << "all forgotten";
#else
    GTEST_SKIP() << "the rule is checked in builds with PARTICULAS_CHECK_STEPS (the sanitizer stage)";
#endif
}

// Each vector pass leaves the portable pass's gas and marks, whatever the
// range: whole groups of eight, or cut anywhere.
TEST(FastSweepPasses, AgreeLaneForLane) {
    const std::vector<PassCase> passes = machine_passes();
    if (passes.size() < 2) GTEST_SKIP() << "this machine has only the portable pass";
    struct Gases {
        int particles;
        std::vector<std::pair<int, int>> ranges;
    };
    // The default gas, and one of more particles than a chunk of the sweep
    // and not a whole number of groups, cut within and across chunks.
    const Gases gases[] = {
        {1000, {{0, 1000}, {0, 499}, {499, 1000}, {3, 997}, {8, 16}, {5, 6}, {999, 1000}, {0, 0}}},
        {kChunk + 909, {{0, kChunk + 909}, {0, kChunk}, {kChunk - 3, kChunk + 909}, {61, kChunk + 67}}},
    };
    for (const Gases& of : gases) {
        GasSettings settings;
        settings.particles = of.particles;
        SideBySide run(sweep_pass_portable);
        run.start(12, settings);
        for (int stage = 0; stage < 4; ++stage) {
            for (int s = 0; s < 37; ++s) ASSERT_EQ(run.sweep(false), "");
            for (const auto& [begin, end] : of.ranges) {
                for (const PassCase& pass : passes) {
                    if (pass.pass == sweep_pass_portable) continue;
                    SCOPED_TRACE(std::string(pass.name) + " after " + std::to_string(run.sweeps) +
                                 " sweeps, particles " + std::to_string(begin) + " to " + std::to_string(end) +
                                 " of " + std::to_string(of.particles));
                    auto portable = std::make_unique<Gas>(*run.fast);
                    auto other = std::make_unique<Gas>(*run.fast);
                    PassMarks marks_portable(of.particles), marks_other(of.particles);
                    const float threshold = float_below(run.fast->Ly - 0.05);
                    sweep_pass_portable(*portable, *run.cache, begin, end, threshold, marks_portable);
                    pass.pass(*other, *run.cache, begin, end, threshold, marks_other);
                    EXPECT_EQ(first_difference(*portable, *other), "");
                    for (int a = 0; a < 3; ++a) EXPECT_EQ(marks_portable.moved[a], marks_other.moved[a]);
                }
            }
        }
    }
}

// The exact steps run four at a time (lanes::Doubles), and the tests below
// hold them to Real one at a time: the two must agree lane for lane, masks
// and all, over positions and velocities of every kind (ordinary, at the
// binades' edges, halfway, 0 and -0, subnormal, huge, infinite and NaN).
TEST(FastSweepShortcuts, FourLanesAtATimeAreOneAtATime) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> values = {0.0f, -0.0f, 1, 128, 256, 300, 0x1p-126f, 0x1p-140f, 3e38f, inf, -inf, nan,
                                 kHalfwayIn256, -kHalfwayIn256, kNearlyHalfwayIn64, 0.01f, -49.99f, 255.99998f};
    std::uint32_t bits = 12345;
    while (values.size() < 4096) {
        bits = bits * 1664525u + 1013904223u;  // every pattern of sign, exponent and mantissa
        values.push_back(bit_cast<float>(bits));
        values.push_back(static_cast<float>(bits % 60000) / 100 - 300);  // positions and velocities of a run
    }
    const auto same = [](double a, double b) { return bit_cast<std::uint64_t>(a) == bit_cast<std::uint64_t>(b); };
    long compared = 0;
    for (std::size_t i = 0; i + 8 <= values.size(); i += 4) {
        double pos[4], vel[4];
        for (int l = 0; l < 4; ++l) {
            pos[l] = values[i + l];
            vel[l] = values[(i * 7 + 4 + l) % values.size()];
        }
        lanes::Masks sure, reflected, able, clear;
        const lanes::Doubles moved = lanes::move(lanes::load(pos), lanes::load(vel), sure);
        const lanes::Doubles leaving = lanes::reflection(lanes::load(vel), kInitialVtruvan, reflected);
        const lanes::Doubles step = lanes::step(lanes::load(pos), lanes::load(vel), able, clear);
        for (int l = 0; l < 4; ++l) {
            SCOPED_TRACE(testing::detail::text_of(pos[l]) + " at " + testing::detail::text_of(vel[l]));
            std::int64_t sure1, reflected1, able1, clear1;
            const double moved1 = lanes::move<double>(pos[l], vel[l], sure1);
            const double leaving1 = lanes::reflection<double>(vel[l], kInitialVtruvan, reflected1);
            const double step1 = lanes::step<double>(pos[l], vel[l], able1, clear1);
            ASSERT_EQ(sure.v[l], sure1);
            ASSERT_EQ(reflected.v[l], reflected1);
            ASSERT_EQ(able.v[l], able1);
            ASSERT_EQ(clear.v[l], clear1);
            ASSERT_TRUE(same(moved.v[l], moved1) || (sure1 == 0 && std::isnan(moved1)));
            ASSERT_TRUE(same(leaving.v[l], leaving1) || (reflected1 == 0 && std::isnan(leaving1)));
            ASSERT_TRUE(same(step.v[l], step1) || (able1 == 0 && std::isnan(step1)));
            ++compared;
        }
    }
    EXPECT_GT(compared, 4000);
}

// Every float of the binade [2^e, 2^(e+1)).
template <typename F>
void for_every_float_of_binade(int e, F&& f) {
    const std::uint32_t first = bit_cast<std::uint32_t>(std::ldexp(1.0f, e));
    for (std::uint32_t b = first; b < first + (1u << 23); ++b) f(bit_cast<float>(b));
}

// Argument 2 with the steps argument 7 learns: a particle moved into the
// binade learns the step of its velocity there, and then every position of
// the binade whose move by that step keeps the binade and leaves its edge
// moves exactly as the plain step moves it.  Over every position; the
// halfway cases among them hold because the float sum ties to even as the
// plain step's second rounding does.
TEST(FastSweepShortcuts, EveryPositionOfABinadeMovesByTheStepLearntThere) {
    struct Case {
        const char* what;
        int e;             // the binade [2^e, 2^(e+1))
        float from, vel;   // particle 0 before its step, which lands in the binade
    };
    const Case cases[] = {
        {"an ordinary step", 7, 150, 17.3f},
        {"halfway, up", 8, 280, kHalfwayIn256},
        {"halfway, down", 8, 280, -kHalfwayIn256},
        {"one the double cannot tell", 6, 100, kNearlyHalfwayIn64},
        {"a binade below 1", -3, 0.2f, -3.7f},
        {"a step of 0", 8, 280, 1e-6f},
        {"at rest", 5, 40, 0},
        {"half the binade a move", 0, 1.5f, 49.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto gas = std::make_unique<Gas>();
        auto cache = std::make_unique<SweepCache>();
        testing::quiet_gas(*gas);
        gas->x[0] = c.from;
        gas->Vx[0] = c.vel;
        fast_sweep(*gas, *cache);
        ASSERT_EQ(std::ilogb(gas->x[0]), c.e) << "the move did not land in the binade";
        const AxisCache& entry = cache->axis[0];
        ASSERT_FALSE(std::isnan(entry.delta[0])) << "nothing learnt";
        long used = 0, wrong = 0;
        std::string first_wrong;
        for_every_float_of_binade(c.e, [&](float p) {
            float moved = p;
            if (pass_detail::move_by_learnt_step(moved, entry, 0, std::numeric_limits<float>::infinity())) return;
            ++used;
            const float plain = extended_move(p, c.vel);
            if (bit_cast<std::uint32_t>(moved) != bit_cast<std::uint32_t>(plain) && wrong++ == 0) {
                first_wrong = testing::detail::text_of(p) + " moves to " + testing::detail::text_of(moved) +
                              ", the plain step to " + testing::detail::text_of(plain);
            }
        });
        EXPECT_EQ(wrong, 0) << "first " << first_wrong;
        EXPECT_GT(used, 1 << 20) << "the step was used for too few positions";
    }
}

// Argument 6: wherever the double vouches for a move or a reflection, its
// float is the plain step's (or both are at or below 0, where the wall sets
// them to 0).  Over every position (every velocity) of chosen binades; and
// the double vouches for nearly all of them, or the sweep would spend its
// time in Real.
TEST(FastSweepShortcuts, MovesAndReflectionsInDoubleAreThePlainStepsWhereverVouched) {
    struct MoveCase {
        const char* what;
        int e;
        float vel;
        double refused_at_most;  // the share of the binade left to Real
    };
    const MoveCase moves[] = {
        {"across [128, 256)", 7, -23.456f, 1e-5},
        {"halfway in [256, 512)", 8, kHalfwayIn256, 1},
        {"so near halfway in [64, 128) that only Real can tell", 6, kNearlyHalfwayIn64, 1},
        {"near 0, towards it", -4, -10, 0.05},
        {"far below 1", -20, 3.5f, 1e-5},
    };
    for (const MoveCase& c : moves) {
        SCOPED_TRACE(c.what);
        long refused = 0, wrong = 0;
        std::string first_wrong;
        for_every_float_of_binade(c.e, [&](float p) {
            std::int64_t sure;
            const float moved = move_in_double(p, c.vel, sure);
            if (!sure) {
                ++refused;
                return;
            }
            const float plain = extended_move(p, c.vel);
            const bool same = moved <= 0 ? plain <= 0 : bit_cast<std::uint32_t>(moved) == bit_cast<std::uint32_t>(plain);
            if (!same && wrong++ == 0) {
                first_wrong = testing::detail::text_of(p) + " moves to " + testing::detail::text_of(moved) +
                              ", the plain step to " + testing::detail::text_of(plain);
            }
        });
        EXPECT_EQ(wrong, 0) << "first " << first_wrong;
        EXPECT_LE(refused, c.refused_at_most * (1 << 23));
    }

    struct ReflectionCase {
        int e;           // every velocity of the binade [2^e, 2^(e+1)), with this sign
        float sign;
        double Vtruvan;  // the piston's
    };
    const ReflectionCase reflections[] = {
        {0, 1, kInitialVtruvan}, {0, -1, -kInitialVtruvan}, {5, -1, kInitialVtruvan}, {5, 1, -kInitialVtruvan}};
    for (const ReflectionCase& c : reflections) {
        SCOPED_TRACE("reflections of the velocities of binade " + std::to_string(c.e));
        long refused = 0, wrong = 0;
        std::string first_wrong;
        for_every_float_of_binade(c.e, [&](float v) {
            std::int64_t sure;
            const float leaving = reflection_in_double(c.sign * v, c.Vtruvan, sure);
            if (!sure) {
                ++refused;
                return;
            }
            const float plain = extended_reflection(c.sign * v, c.Vtruvan);
            if (bit_cast<std::uint32_t>(leaving) != bit_cast<std::uint32_t>(plain) && wrong++ == 0) {
                first_wrong = testing::detail::text_of(c.sign * v) + " leaves at " + testing::detail::text_of(leaving) +
                              ", in the plain step at " + testing::detail::text_of(plain);
            }
        });
        EXPECT_EQ(wrong, 0) << "first " << first_wrong;
        EXPECT_LE(refused, (1 << 23) / 1000);
    }
}

// The exact steps' reflection in Real, by either rule, is the plain step's
// piston_reflection, for gases of several N and piston velocities, over
// velocities of every kind.
TEST(FastSweepShortcuts, TheReflectionInRealIsThePlainSteps) {
    std::vector<float> velocities = {0, -0.0f, 5, -5, 4.99999f, 1e-30f, 3e38f, -3e38f, kHalfwayIn256};
    std::uint32_t bits = 99;
    while (velocities.size() < 2000) {
        bits = bits * 1664525u + 1013904223u;
        velocities.push_back(static_cast<float>(bits % 100000) / 1000 - 50);
        velocities.push_back(bit_cast<float>(bits));
    }
    for (const int particles : {1, 7, 1000, 100003}) {
        Gas gas(particles);
        for (const double speed : {0.0, 1.0, 5.0, 1000.0}) {
            for (const PistonRule rule : {PistonRule::truvan, PistonRule::elastic}) {
                gas.piston = rule;
                for (const double Vtruvan : {-(speed / particles), speed / particles}) {
                    gas.Vtruvan = Vtruvan;
                    for (const float v : velocities) {
                        const float plain = piston_reflection(gas, v);
                        const float exact = extended_reflection(v, rule, particles, Vtruvan);
                        ASSERT_EQ(bit_cast<std::uint32_t>(exact), bit_cast<std::uint32_t>(plain))
                            << testing::detail::text_of(v) << " with " << particles << " particles at " << Vtruvan;
                    }
                }
            }
        }
    }
}

// Arguments 6 and 7: the double is trusted everywhere but exactly on a
// midpoint of the float grid, and there it must not be.  The velocities
// are odd multiples of 100 times half the float spacing of the binade the
// particle starts in, so that v / 100 is exactly such a midpoint and q' = v
// * 0.01 in double lands on it, while the plain step's 64-bit product lies
// just beyond it: from these positions the double's move is a tie its
// float breaks to the even neighbour, the plain step's is not, and the
// step learnt in double would be that even neighbour, not the plain step's
// (found by FastSweepMargins.DISABLED_TheMovesAndStepsOnAMidpoint, below).
// Every axis, binades from 2^-1 to 2^7, moving up and down; whole state
// compared after every sweep, as a one-ulp error in a position can vanish
// at the particle's next wall.
TEST_P(FastSweep, TheDoubleIsTrustedAnywhereButOnAMidpoint) {
    struct OnAMidpoint {
        float pos, vel;
    };
    const OnAMidpoint cases[] = {
        {0x1.4p-1f, 0x1.0b319p-3f}, {0x1.4p+2f, 0x1.0b37dp+0f}, {0x1.4p+5f, 0x1.0b319p+3f},
        {0x1.4p+7f, 0x1.0b319p+5f}, {0x1.4p+7f, -0x1.0b37dp+5f}, {0x1.4p+3f, -0x1.0b319p+1f},
    };
    SideBySide run(GetParam().pass);
    testing::quiet_gas(*run.plain);
    int n = 0;
    for (float* const pos : {run.plain->x.data(), run.plain->y.data(), run.plain->z.data()}) {
        float* const vel = pos == run.plain->x ? run.plain->Vx : pos == run.plain->y ? run.plain->Vy : run.plain->Vz;
        for (const OnAMidpoint& c : cases) {
            // The position and its odd neighbour, which breaks the tie the other way.
            for (const float at : {c.pos, std::nextafter(c.pos, 1e9f)}) {
                pos[n] = at;
                vel[n] = c.vel;
                ++n;
            }
        }
    }
    *run.fast = *run.plain;
    forget_steps(*run.cache);
    // And one beyond the wall, just far enough for the move to end on 0 in
    // double, but just above it in the plain step: the wall must not
    // reflect it.
    run.plain->x[n] = -0.25f;
    run.plain->Vx[n] = 25;
    *run.fast = *run.plain;
    forget_steps(*run.cache);
    for (int s = 0; s < 20; ++s) ASSERT_EQ(run.sweep(false), "");
}

// The piston's path against its moves made one by one: every step's
// position and velocity, the end, and a lowest position not above any.
void expect_path_is_the_moves(double Ly, double Vtruvan, int count, bool& closed, bool& on_bound) {
    Gas gas;
    gas.Ly = Ly;
    gas.Vtruvan = Vtruvan;
    PistonState one_by_one(gas);
    PistonPath path(gas, count);
    closed = path.in_one_binade();
    on_bound = path.on_bound();
    double lowest = std::numeric_limits<double>::infinity();
    for (int k = 0; k < count; ++k) {
        one_by_one.step();
        lowest = std::fmin(lowest, one_by_one.Ly);
        double at_Ly, at_V;
        path.at(k, at_Ly, at_V);
        ASSERT_EQ(bit_cast<std::uint64_t>(at_Ly), bit_cast<std::uint64_t>(one_by_one.Ly)) << "step " << k;
        ASSERT_EQ(bit_cast<std::uint64_t>(at_V), bit_cast<std::uint64_t>(one_by_one.Vtruvan)) << "step " << k;
    }
    EXPECT_EQ(bit_cast<std::uint64_t>(gas.Ly), bit_cast<std::uint64_t>(one_by_one.Ly));
    EXPECT_EQ(bit_cast<std::uint64_t>(gas.Vtruvan), bit_cast<std::uint64_t>(one_by_one.Vtruvan));
    EXPECT_LE(path.lowest(), lowest);
}

// Argument 4: where the piston's range keeps to one binade, the closed form
// gives every step's position and the end exactly as the moves made one by
// one, in each of the ten cases (the binades from 16 to 512, both
// directions), from near either end of the binade, for a sweep of N steps
// at the piston velocity of N particles and a speed from the slowest to the
// fastest.
TEST(FastSweepShortcuts, ThePistonInOneBinadeIsThePistonStepByStep) {
    struct Gases {
        int particles;
        double piston_speed;
    };
    const Gases gases[] = {{1000, 5}, {1, 1}, {7, 5}, {1000, 1000}, {10007, 300}, {100003, 5}};
    for (const Gases& of : gases) {
        long closed = 0;
        const double Vtruvan = -(of.piston_speed / of.particles);
        const double sweep_move = of.piston_speed * kTimeStep;
        for (int e = 4; e <= 8; ++e) {
            const double bottom = std::ldexp(1.0, e), top = 2 * bottom;
            for (double V : {Vtruvan, -Vtruvan}) {
                for (double start : {bottom + 5 * sweep_move, (bottom + top) / 2, top - 5 * sweep_move}) {
                    if (!(start > kPistonBottom + sweep_move && start < kPistonTop - sweep_move)) continue;
                    SCOPED_TRACE(std::to_string(of.particles) + " particles, from " + std::to_string(start) + " at " +
                                 std::to_string(V));
                    bool one_binade, at_rest;
                    expect_path_is_the_moves(start, V, of.particles, one_binade, at_rest);
                    closed += one_binade;
                }
            }
        }
        EXPECT_GE(closed, 8) << of.particles << " particles: the closed form was hardly ever taken";
    }
}

// Argument 4a: a piston on or beyond a bound whose move there and back
// lands where it was goes to and fro, turned at every step: held at speed
// 0 (both signs of 0), at a speed so slow that no move changes Ly, or
// moving, beyond either bound; a piston that cannot be shown to (within the
// bounds, moving onto a bound from within) goes another way.  Over an odd
// and an even number of steps.
TEST(FastSweepShortcuts, APistonOnABoundGoesToAndFro) {
    struct Case {
        double Ly, Vtruvan;
        bool on_bound;
    };
    const Case cases[] = {
        {20, 0, true},         {20, -0.0, true},          {20, -1e-300, true},     {19.5, 1e-300, true},
        {300.25, 0, true},     {-3, 0, true},             {19.5, -25, true},       {19.5, 25, true},
        {19.875, 25, false},
        {300.5, 25, true},     {-4000.25, -25, true},     {150, 0, false},         {300, 0, false},
        {20.000001, -0.0, false}, {20.1, -25, false},
    };
    for (const Case& c : cases) {
        for (const int count : {7, 1000}) {
            SCOPED_TRACE(std::to_string(count) + " steps from " + std::to_string(c.Ly) + " at " +
                         std::to_string(c.Vtruvan));
            bool closed, on_bound;
            expect_path_is_the_moves(c.Ly, c.Vtruvan, count, closed, on_bound);
            EXPECT_EQ(on_bound, c.on_bound);
        }
    }
    // At the default speed from the bound itself, whichever way its
    // rounding goes: the moves agree.
    for (const double Vtruvan : {kInitialVtruvan, -kInitialVtruvan, -5.0 / 7}) {
        bool closed, on_bound;
        expect_path_is_the_moves(kPistonBottom, Vtruvan, 999, closed, on_bound);
    }
}

// The search behind TheDoubleIsTrustedAnywhereButOnAMidpoint, and behind the
// guards of double_moves.h: in every binade from 2^-6 to 2^8, the velocities
// whose v / 100 is an odd multiple of half the float spacing, and their
// neighbours a few floats away, moved from positions on and next to the
// float midpoints.  It prints the moves and steps that only the test for a
// midpoint refuses, and counts the ones next to a midpoint that a wider
// guard would have refused: wherever the double is not on a midpoint, its
// float and its step must be the plain step's.  Run it with
// --gtest_also_run_disabled_tests --gtest_filter='*TheMovesAndStepsOnAMidpoint'.
TEST(FastSweepMargins, DISABLED_TheMovesAndStepsOnAMidpoint) {
    long beside = 0, wrong = 0, shown = 0;
    for (int E = -6; E <= 8; ++E) {
        const double half = std::ldexp(1.0, E - 24);  // half the float spacing of [2^E, 2^(E+1))
        for (int k = 0; k < (1 << 21); k += 97) {
            const auto halfway = static_cast<float>(100 * (2 * k + 1) * half);
            if (static_cast<double>(halfway) != 100 * (2 * k + 1) * half || halfway > 60) continue;
            float vel = halfway;
            for (int near = 0; near < 7; ++near, vel = std::nextafter(vel, 1e9f)) {
                if (near == 0) vel = std::nextafter(std::nextafter(std::nextafter(halfway, 0.0f), 0.0f), 0.0f);
                for (const float sign : {1.0f, -1.0f}) {
                    const float v = sign * vel;
                    const float from = static_cast<float>(std::ldexp(1.25, E));
                    for (const float pos : {from, std::nextafter(from, 1e9f)}) {
                        std::int64_t sure, able, clear;
                        const float moved = move_in_double(pos, v, sure);
                        const float plain = extended_move(pos, v);
                        const float step = step_in_double(pos, v, able, clear);
                        double truth = std::numeric_limits<double>::quiet_NaN();
                        // The plain step's step there, from the position and its
                        // neighbour of the other parity (argument 7's probes).
                        const float other = bit_cast<float>(bit_cast<std::uint32_t>(pos) ^ 1u);
                        const float a = extended_move(pos, v) - pos, b = extended_move(other, v) - other;
                        if (a == b) truth = a;
                        const bool move_right = moved == plain, step_right = step == truth;
                        if (sure && clear) ++beside;
                        if ((sure && !move_right) || (able && clear && !std::isnan(truth) && !step_right)) ++wrong;
                        if (!sure && !move_right && able && !clear && !step_right && shown++ < 12) {
                            std::printf("on a midpoint in [2^%d, 2^%d): x %a, Vx %a: move %a in double, %a plain; "
                                        "step %a in double, %a plain\n",
                                        E, E + 1, pos, v, moved, plain, step, truth);
                        }
                    }
                }
            }
        }
    }
    std::printf("%ld moves and steps trusted next to a midpoint\n", beside);
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(shown, 0);
}

// The guards of double_moves.h against every float velocity, in up to eight
// threads (some minutes):
// - the learnt step, for every positive float velocity (negative ones are
//   their mirror) and every binade of positive normal floats where the
//   velocity has a step, against the plain step's own: RN_u(RN_G(q)), q the
//   64-bit product, kept as it is where it is a halfway case (argument 2),
//   computed exactly in 128-bit integers;
// - moves from positions that land the double next to a float midpoint, for
//   one float velocity in 97, both signs, in 39 binades around the step's.
// Run it with --gtest_also_run_disabled_tests --gtest_filter='*EveryVelocity*'.
using Wide = __int128;

// x, in units, rounded to a multiple of 2^k, ties to even.
Wide round_to(Wide x, int k) {
    const Wide whole = x >> k, rest = x - (whole << k), half = Wide{1} << (k - 1);
    return (whole + (rest > half || (rest == half && (whole & 1) != 0))) << k;
}

long wrong_steps(std::uint32_t first, std::uint32_t end) {
    long wrong = 0;
    for (std::uint32_t b = first; b < end; ++b) {
        const float v = bit_cast<float>(b);
        const double q1 = static_cast<double>(v) * kTimeStep;
        const long double q = v * static_cast<long double>(kTimeStep);  // the x87's: Real's
        if (!(q1 > 0) || !std::isfinite(q1)) continue;
        int e1, e64;
        std::frexp(q1, &e1);
        const auto m64 = static_cast<std::uint64_t>(std::ldexp(std::frexp(q, &e64), 64));  // q = m64 2^(e64-64)
        for (int E = std::max(e1, -126); E <= std::min(e1 + 25, 127); ++E) {
            std::int64_t able, clear;
            const double step = lanes::step<double>(std::ldexp(1.0, E), v, able, clear);
            if (!able || !clear) continue;
            // In units of 2^(E-90): u = 2^67, G = u / 2^40 = 2^27.
            const Wide r = round_to(Wide{m64} << (e64 - 64 - E + 90), 27);
            const bool halfway = (r & ((Wide{1} << 67) - 1)) == (Wide{1} << 66);
            if (halfway || static_cast<Wide>(std::ldexp(step, 90 - E)) != round_to(r, 67)) ++wrong;
        }
    }
    return wrong;
}

long wrong_moves(std::uint32_t first, std::uint32_t end) {
    long wrong = 0;
    for (std::uint64_t b = first; b < end; b += 97) {
        for (const float sign : {1.0f, -1.0f}) {
            const float v = sign * bit_cast<float>(static_cast<std::uint32_t>(b));
            const double q1 = static_cast<double>(v) * kTimeStep;
            if (!std::isfinite(q1) || q1 == 0) continue;
            int eq;
            std::frexp(q1, &eq);
            for (int e = std::max(eq - 31, -99); e <= std::min(eq + 7, 99); ++e) {
                for (const double at : {1.5, 1.75, 1.3, 1.9}) {
                    const double midpoint = std::ldexp(at, e) + std::ldexp(1.0, e - 24);
                    for (const double target : {midpoint, -midpoint}) {
                        float pos = std::nextafter(std::nextafter(static_cast<float>(target - q1), -1e38f), -1e38f);
                        for (int k = 0; k < 5; ++k, pos = std::nextafter(pos, 1e38f)) {
                            std::int64_t sure;
                            const float moved = move_in_double(pos, v, sure);
                            const float plain = extended_move(pos, v);
                            if (sure && !(moved <= 0 ? plain <= 0 : bit_cast<std::uint32_t>(moved) == bit_cast<std::uint32_t>(plain))) ++wrong;
                        }
                    }
                }
            }
        }
    }
    return wrong;
}

TEST(FastSweepMargins, DISABLED_EveryVelocityAndMovesNextToAMidpoint) {
    if (!kLongDoubleIsX87) GTEST_SKIP() << "the plain step's products are read off the x87's long double";
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    const std::uint32_t first = 1, end = 0x7F800000u;  // every positive finite float
    for (const auto check : {wrong_steps, wrong_moves}) {
        std::vector<long> wrong(threads);
        std::vector<std::thread> workers;
        for (unsigned i = 0; i < threads; ++i) {
            const auto from = static_cast<std::uint32_t>(first + std::uint64_t{end - first} * i / threads);
            const auto to = static_cast<std::uint32_t>(first + std::uint64_t{end - first} * (i + 1) / threads);
            workers.emplace_back([&wrong, i, from, to, check] { wrong[i] = check(from, to); });
        }
        for (std::thread& w : workers) w.join();
        long total = 0;
        for (long w : wrong) total += w;
        EXPECT_EQ(total, 0);
    }
}

}  // namespace
}  // namespace particulas
