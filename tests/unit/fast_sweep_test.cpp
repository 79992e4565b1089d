// The fast sweep against the plain step that defines it (sim/step.h): the
// same state, field for field and bit for bit, after every sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "sim/fast_sweep.h"
#include "sim/init.h"
#include "sim/step.h"
#include "tests/support/gas_check.h"

namespace particulas {
namespace {

using testing::broken_invariant;
using testing::first_difference;

// The two sweeps side by side, and the user's I pressed on both.
struct SideBySide {
    std::unique_ptr<Gas> fast = std::make_unique<Gas>();
    std::unique_ptr<Gas> plain = std::make_unique<Gas>();
    std::unique_ptr<SweepCache> cache = std::make_unique<SweepCache>();
    long sweeps = 0;

    void start(std::int32_t seed) {
        *plain = Gas{};
        init_gas(*plain, seed);
        *fast = *plain;
    }
    // Both sweeps once; an empty string when they agree in every bit and
    // the state keeps its invariants.
    std::string sweep() {
        ++sweeps;
        const bool due_fast = fast_sweep(*fast, *cache);
        const bool due_plain = plain_sweep(*plain);
        const std::string at = "sweep " + std::to_string(sweeps) + ": ";
        if (due_fast != due_plain) return at + "one sweep made a measurement, the other did not";
        if (std::string d = first_difference(*fast, *plain); !d.empty()) return at + d;
        if (std::string b = broken_invariant(*plain); !b.empty()) return at + b;
        return {};
    }
    void press_I() {
        fast->Vtruvan = -fast->Vtruvan;
        plain->Vtruvan = -plain->Vtruvan;
    }
};

// From a start near one bound, down (or up) to it, back across the whole box
// to the other bound, and back in again.  At each bound the user presses I
// right after the sweep in which the piston reversed there, and once more a
// sweep later.  Each start is chosen so that the first bound is met in the
// very last step of sweep 100: the I right after it then holds the piston at
// the bound, reversing it at every step, until the second I lets it go.  The
// far bound is met wherever its passage brings it, within a sweep, and the I
// sends the piston back into it.
struct Passage {
    const char* what;
    double Ly, Vtruvan;  // the piston at the start
    bool bottom_first;
};

TEST(FastSweep, EqualsThePlainStepThroughBothBoundsAndTheUsersReversals) {
    const Passage passages[] = {
        {"down to 20, held, up to 300", 25.0 - 1e-5, -0.005, true},
        {"up to 300, held, down to 20", 295.0 + 1e-5, 0.005, false},
    };
    for (const Passage& passage : passages) {
        SCOPED_TRACE(passage.what);
        SideBySide run;
        run.start(4242);
        run.fast->Ly = run.plain->Ly = passage.Ly;
        run.fast->Vtruvan = run.plain->Vtruvan = passage.Vtruvan;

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

// Whatever writes the gas between sweeps (a key, a test, init_gas, another
// gas altogether), the fast sweep's cache cannot make it go wrong: each write
// below is made on both gases after the cache has learnt, and the sweeps go
// on bit for bit equal.  One cache serves every case, so it also meets
// states it learnt nothing about.
TEST(FastSweep, NoWriteToTheGasCanMisleadItsCache) {
    struct Write {
        const char* what;
        std::function<void(Gas&)> make;
    };
    const Write writes[] = {
        {"a particle moved within its binade", [](Gas& gas) { gas.x[3] = 140.25f; gas.y[3] = 129.5f; }},
        {"a particle moved to another binade", [](Gas& gas) { gas.z[4] = 3.0f; gas.x[4] = 299.75f; }},
        {"a velocity reversed", [](Gas& gas) { gas.Vx[5] = -gas.Vx[5]; }},
        {"a velocity changed by one bit", [](Gas& gas) { gas.Vy[6] = std::nextafter(gas.Vy[6], 100.0f); }},
        {"a velocity made -0 and +0", [](Gas& gas) { gas.Vx[7] = -0.0f; gas.Vz[7] = 0.0f; }},
        {"two particles swapped",
         [](Gas& gas) {
             std::swap(gas.x[8], gas.x[900]);
             std::swap(gas.Vx[8], gas.Vx[900]);
             std::swap(gas.y[8], gas.y[900]);
         }},
        {"the piston reversed (I) and moved", [](Gas& gas) { gas.Vtruvan = -gas.Vtruvan; gas.Ly = 20.00001; }},
        {"a measurement due inside the sweep", [](Gas& gas) { gas.tempo = 199500; }},
        {"a new gas drawn in its place", [](Gas& gas) { init_gas(gas, 77); }},
        {"a particle on a wall and one beyond it", [](Gas& gas) { gas.x[9] = 0; gas.z[10] = -0.5f; }},
    };
    SideBySide run;
    for (const Write& write : writes) {
        SCOPED_TRACE(write.what);
        run.start(12);
        for (int s = 0; s < 20; ++s) ASSERT_EQ(run.sweep(), "");
        write.make(*run.fast);
        write.make(*run.plain);
        for (int s = 0; s < 20; ++s) {
            const bool due_fast = fast_sweep(*run.fast, *run.cache);
            const bool due_plain = plain_sweep(*run.plain);
            ASSERT_EQ(due_fast, due_plain) << "sweep " << s;
            ASSERT_EQ(first_difference(*run.fast, *run.plain), "") << "sweep " << s << " after the write";
        }
    }
}

}  // namespace
}  // namespace particulas
