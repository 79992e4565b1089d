// The rules of the particle step, held for both sweeps: the plain step that
// defines them (2-sim/step.h) and the fast sweep that must equal it.  Every
// expected value is exact: the step is defined to the bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "2-sim/fast/fast_sweep.h"
#include "2-sim/init.h"
#include "2-sim/step.h"
#include "tests/support/gas_check.h"
#include "tests/support/gas_fixture.h"

namespace particulas {
namespace {

using testing::quiet_gas;

class ParticleStep : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { quiet_gas(gas); }
    bool run() { return GetParam() == "fast" ? fast_sweep(gas, *cache) : plain_sweep(gas); }
    // The gas set up anew between sweeps: what the fast sweep learnt is
    // forgotten, as its rule asks of whatever writes the particles.
    void quiet_again() {
        quiet_gas(gas);
        forget_steps(*cache);
    }
    static inline Gas gas;
    std::unique_ptr<SweepCache> cache = std::make_unique<SweepCache>();
};

INSTANTIATE_TEST_SUITE_P(Both, ParticleStep, ::testing::Values("plain", "fast"),
                         [](const auto& info) { return info.param; });

// The machine really computes with a 64-bit significand (the type is checked
// where it is defined; this checks the arithmetic, which a precision control
// set to 53 bits would cut short).
// Each value passes through a volatile zero, so that the compiler folds none
// of the sums and the arithmetic of Real makes them at run time: the x87's,
// or SoftReal's in a build with PARTICULAS_SOFT_REAL.
Real at_run_time(Real value) {
    static volatile int zero = 0;
    return value + zero;
}

TEST(ExtendedPrecision, CarriesSixtyFourBitsAndTiesToEven) {
    const Real one = at_run_time(1);
    const Real last_bit = at_run_time(one / (std::uint64_t{1} << 63));
    const Real half_of_it = at_run_time(one / (std::uint64_t{1} << 63) / 2);
    EXPECT_EQ(one + last_bit - one, last_bit);
    EXPECT_EQ(one + half_of_it, one) << "1 + 2^-64 is a tie, and 1 is the even neighbour";
    EXPECT_EQ(one + last_bit + half_of_it, one + 2 * last_bit) << "a tie from an odd significand goes up";
}

// Each coordinate is x + Vx * 0.01 evaluated with a 64-bit significand and
// rounded once to float.  For these values double or float evaluation would
// store a neighbouring float instead.
TEST_P(ParticleStep, MovesInExtendedPrecision) {
    gas.x[0] = 0x1.3d5c28p+6f;
    gas.Vx[0] = -0x1.485c28p+5f;
    gas.y[1] = 0x1.d83d7p+6f;
    gas.Vy[1] = 0x1.11e148p+5f;
    gas.z[2] = 0x1.0a3d7p+0f;
    gas.Vz[2] = 0x1.d4624ep+3f;
    run();
    EXPECT_EQ(gas.x[0], 0x1.3bb7dap+6f);
    EXPECT_NE(gas.x[0], static_cast<float>(static_cast<double>(0x1.3d5c28p+6f) +
                                           static_cast<double>(-0x1.485c28p+5f) * 0.01));
    EXPECT_NE(gas.x[0], 0x1.3d5c28p+6f + -0x1.485c28p+5f * 0.01f);
    EXPECT_EQ(gas.y[1], 0x1.d99c02p+6f);
    EXPECT_EQ(gas.z[2], 0x1.2fb5f2p+0f);
}

struct WallCase {
    const char* what;
    float x, y, z, Vx, Vy, Vz;  // particle 0 before its step
    float ex, ey, ez, eVx, eVy, eVz;
    float mtx, mty, mtz;
    int hitx, hity, hitz;
};

// Particle 0 takes its step with the piston one move below 300; the clamp to
// the piston stores that Ly rounded to float.
TEST_P(ParticleStep, WallsReflectAndTheWallsThroughTheOriginCount) {
    const float Ly1 = 0x1.2bfffcp+8f;
    const WallCase cases[] = {
        {"lands exactly on x = 0", 0.5f, 10, 10, -50, 0, 0, 0, 10, 10, 50, 0, 0, 1000, 0, 0, 1, 0, 0},
        {"beyond y = 0", 0.25f, 0.1f, 10, 0, -20, 0, 0.25f, 0, 10, 0, 20, 0, 0, 400, 0, 0, 1, 0},
        {"a corner counts on all three", 0.1f, 0.1f, 0.1f, -20, -30, -40, 0, 0, 0, 20, 30, 40, 400, 600, 800, 1, 1, 1},
        {"already moving inwards is turned out", -1, 10, 10, 5, 0, 0, 0, 10, 10, -5, 0, 0, -100, 0, 0, 1, 0, 0},
        {"far walls count nothing", 299.9f, 10, 299.95f, 20, 0, 10, 300, 10, 300, -20, 0, -10, 0, 0, 0, 0, 0, 0},
        {"the descending piston hands on 0.01", 10, 299.99f, 10, 0, 10, 0, 10, Ly1, 10, 0, -9.99f, 0, 0, 0, 0, 0, 0, 0},
        {"above the piston and moving down", 10, 300.5f, 10, 0, -1, 0, 10, Ly1, 10, 0, 1.01f, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.what);
        quiet_again();
        gas.x[0] = c.x, gas.y[0] = c.y, gas.z[0] = c.z;
        gas.Vx[0] = c.Vx, gas.Vy[0] = c.Vy, gas.Vz[0] = c.Vz;
        run();
        EXPECT_EQ(gas.x[0], c.ex);
        EXPECT_EQ(gas.y[0], c.ey);
        EXPECT_EQ(gas.z[0], c.ez);
        EXPECT_EQ(gas.Vx[0], c.eVx);
        EXPECT_EQ(gas.Vy[0], c.eVy);
        EXPECT_EQ(gas.Vz[0], c.eVz);
        EXPECT_EQ(gas.mtx, c.mtx);
        EXPECT_EQ(gas.mty, c.mty);
        EXPECT_EQ(gas.mtz, c.mtz);
        EXPECT_EQ(gas.hitx, c.hitx);
        EXPECT_EQ(gas.hity, c.hity);
        EXPECT_EQ(gas.hitz, c.hitz);
    }
}

// The elastic piston hands on twice its velocity as the particles see it,
// u = N x Vtruvan, with the sign of a moving wall: 2u - Vy.  Particle 0
// meets the piston in the sweep's first step.  With 1000 particles u is -5
// descending and +5 rising (to 1e-16); with 7 the per-step velocity is
// -5/7 and u again -5.  The truvan rule on the same particles, for the
// difference: -Vy - 2 Vtruvan.
TEST_P(ParticleStep, TheElasticPistonReflectsAsAMovingWall) {
    struct Case {
        const char* what;
        int particles;
        PistonRule rule;
        double Ly, Vtruvan;
        float y, Vy, eVy;
    };
    const Case cases[] = {
        {"descending, 1000", 1000, PistonRule::elastic, 299, -0.005, 298.95f, 10, -20},
        {"rising, 1000", 1000, PistonRule::elastic, 299, 0.005, 298.95f, 12, -2},
        {"descending, 7", 7, PistonRule::elastic, 150, -5.0 / 7, 149.95f, 10, -20},
        {"arriving from above the descending piston", 1000, PistonRule::elastic, 299, -0.005, 299.5f, -3, -7},
        {"truvan, descending, 7", 7, PistonRule::truvan, 150, -5.0 / 7, 149.95f, 10,
         static_cast<float>(-10 + 2 * (5.0 / 7))},
        {"truvan, rising, 1000", 1000, PistonRule::truvan, 299, 0.005, 298.95f, 12, -12.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gas = Gas(c.particles);
        forget_steps(*cache);
        for (int i = 0; i < c.particles; ++i) gas.x[i] = gas.y[i] = gas.z[i] = 100;
        gas.piston = c.rule;
        gas.Ly = c.Ly;
        gas.Vtruvan = c.Vtruvan;
        gas.y[0] = c.y;
        gas.Vy[0] = c.Vy;
        run();
        EXPECT_EQ(gas.y[0], static_cast<float>(c.Ly + c.Vtruvan * 0.01)) << "clamped to the piston";
        EXPECT_EQ(gas.Vy[0], c.eVy);
    }
}

// With N particles measured every S sweeps the measurement falls in the
// step that brings tempo to N x S; its hits are those of the steps up to
// it, and the steps after it count towards the next.  Seven particles,
// every third sweep: particles 2 and 6 meet the wall x = 0 in every sweep.
TEST_P(ParticleStep, MeasurementFallsWhereTempoReachesNTimesS) {
    gas = Gas(7);
    gas.measure_every = 3;
    // Written between sweeps: the fast sweep's steps forgotten.
    auto place = [this] {
        for (int i = 0; i < 7; ++i) gas.x[i] = gas.y[i] = gas.z[i] = 100;
        for (int i : {2, 6}) {
            gas.x[i] = 0.05f;
            gas.Vx[i] = -10;
        }
        forget_steps(*cache);
    };
    const bool measured[] = {false, false, true};
    const int hitx[] = {2, 4, 0};
    for (int s = 0; s < 3; ++s) {
        place();
        EXPECT_EQ(run(), measured[s]);
        EXPECT_EQ(gas.hitx, hitx[s]);
    }
    EXPECT_EQ(gas.k, 1);
    EXPECT_EQ(gas.tempo, 0);
    EXPECT_EQ(gas.hits_x, 6);

    // From tempo 16 the fifth step (particle 4) brings it to 21: particle
    // 2's hit is the measurement's, particle 6's the next one's.
    gas.tempo = 16;
    place();
    EXPECT_TRUE(run());
    EXPECT_EQ(gas.k, 2);
    EXPECT_EQ(gas.tempo, 2);
    EXPECT_EQ(gas.hits_x, 1);
    EXPECT_EQ(gas.hitx, 1);
}

TEST_P(ParticleStep, PistonMovesEveryStepAndReversesAtItsBounds) {
    run();
    // 1000 moves of the one double step of the binade [256, 512), slightly
    // short of 0.00005 each.
    EXPECT_EQ(gas.Ly, 0x1.2bf333333341p+8);
    EXPECT_EQ(gas.Vtruvan, -0.005);
    EXPECT_EQ(gas.tempo, 1000);

    // 999.5 moves above 20: the sweep's last step reverses it.
    quiet_again();
    gas.Ly = 20 + 999.5 * 0.00005;
    run();
    EXPECT_LE(gas.Ly, 20.0);
    EXPECT_EQ(gas.Vtruvan, 0.005);
    // The user reverses it right then: it stays at the bound, reversing at
    // every step, never more than two moves beyond it.
    const double held = gas.Ly;
    EXPECT_GT(held, 20 - 0.00005);
    gas.Vtruvan = -gas.Vtruvan;
    for (int s = 0; s < 3; ++s) {
        run();
        EXPECT_EQ(gas.Ly, held) << "an even number of reversals brings it back where it stood";
        EXPECT_EQ(gas.Vtruvan, -0.005);
    }
    gas.Vtruvan = -gas.Vtruvan;  // pressed again: it moves back inside
    run();
    EXPECT_GT(gas.Ly, 20.04);
}

TEST_P(ParticleStep, MeasurementFallsInTheStepThatReaches200000) {
    gas.tempo = 199000;
    EXPECT_TRUE(run());
    EXPECT_EQ(gas.tempo, 0);
    EXPECT_EQ(gas.k, 1);
    // Started off the thousands, it falls inside the sweep, and the steps
    // after it count towards the next interval.
    quiet_again();
    gas.tempo = 199500;
    EXPECT_TRUE(run());
    EXPECT_EQ(gas.tempo, 500);
    EXPECT_EQ(gas.k, 1);
}

// The state after a fixed run, as a number: any change to the arithmetic,
// however small, changes it.
TEST_P(ParticleStep, AFixedRunEndsInItsKnownState) {
    init_gas(gas, 42);
    for (int s = 0; s < 1000; ++s) run();
    EXPECT_EQ(testing::hash_state(gas), 15984728941897360054ull);
}

}  // namespace
}  // namespace particulas
