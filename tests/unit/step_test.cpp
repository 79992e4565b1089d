#include <gtest/gtest.h>

#include <cmath>

#include "bench/reference_step.h"
#include "sim/init.h"
#include "sim/step.h"
#include "tests/unit/gas_fixture.h"

namespace particulas {
namespace {

using testing::quiet_gas;

struct Sweeper {
    const char* name;
    bool (*sweep)(Gas&);
    friend void PrintTo(const Sweeper& s, std::ostream* os) { *os << s.name; }
};

const Sweeper kSweepers[] = {{"fast", sweep}, {"reference", reference::sweep}};

class ParticleStep : public ::testing::TestWithParam<Sweeper> {
protected:
    void SetUp() override { quiet_gas(g); }
    bool run() { return GetParam().sweep(g); }
    static inline Gas g;
};

INSTANTIATE_TEST_SUITE_P(Both, ParticleStep, ::testing::ValuesIn(kSweepers),
                         [](const auto& info) { return std::string(info.param.name); });

// Each coordinate is x + Vx * 0.01 evaluated with a 64-bit significand and
// rounded once to float.  For these values double or float evaluation would
// store a neighbouring float instead.
TEST_P(ParticleStep, MovesInExtendedPrecision) {
    g.x[0] = 0x1.3d5c28p+6f;
    g.Vx[0] = -0x1.485c28p+5f;
    g.y[1] = 0x1.d83d7p+6f;
    g.Vy[1] = 0x1.11e148p+5f;
    g.z[2] = 0x1.0a3d7p+0f;
    g.Vz[2] = 0x1.d4624ep+3f;
    run();
    EXPECT_EQ(g.x[0], 0x1.3bb7dap+6f);
    EXPECT_NE(g.x[0], static_cast<float>(static_cast<double>(0x1.3d5c28p+6f) + static_cast<double>(-0x1.485c28p+5f) * 0.01));
    EXPECT_NE(g.x[0], 0x1.3d5c28p+6f + -0x1.485c28p+5f * 0.01f);
    EXPECT_EQ(g.y[1], 0x1.d99c02p+6f);
    EXPECT_EQ(g.z[2], 0x1.2fb5f2p+0f);
}

struct WallCase {
    const char* what;
    float x, y, z, Vx, Vy, Vz;  // particle 0 before its step
    float ex, ey, ez, eVx, eVy, eVz;
    float mtx, mty, mtz;
};

// Particle 0 takes its step with the piston one move below 300.
TEST_P(ParticleStep, WallsReflectAndTheWallsThroughTheOriginCount) {
    const float Ly1 = static_cast<float>(300.0 - 0.00005);
    const WallCase cases[] = {
        {"lands exactly on x = 0", 0.5f, 10, 10, -50, 0, 0, 0, 10, 10, 50, 0, 0, 1000, 0, 0},
        {"beyond y = 0", 0.25f + 0, 0.1f, 10, 0, -20, 0, 0.25f, 0, 10, 0, 20, 0, 0, 400, 0},
        {"a corner counts on all three", 0.1f, 0.1f, 0.1f, -20, -30, -40, 0, 0, 0, 20, 30, 40, 400, 600, 800},
        {"already moving inwards is turned out", -1, 10, 10, 5, 0, 0, 0, 10, 10, -5, 0, 0, -100, 0, 0},
        {"far walls count nothing", 299.9f, 10, 299.95f, 20, 0, 10, 300, 10, 300, -20, 0, -10, 0, 0, 0},
        {"the descending piston hands on 0.01", 10, 299.99f, 10, 0, 10, 0, 10, Ly1, 10, 0, -9.99f, 0, 0, 0, 0},
        {"above the piston and moving down", 10, 300.5f, 10, 0, -1, 0, 10, Ly1, 10, 0, 1.01f, 0, 0, 0, 0},
    };
    for (const WallCase& c : cases) {
        quiet_gas(g);
        g.x[0] = c.x, g.y[0] = c.y, g.z[0] = c.z;
        g.Vx[0] = c.Vx, g.Vy[0] = c.Vy, g.Vz[0] = c.Vz;
        run();
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(g.x[0], c.ex);
        EXPECT_FLOAT_EQ(g.y[0], c.ey);
        EXPECT_FLOAT_EQ(g.z[0], c.ez);
        EXPECT_FLOAT_EQ(g.Vx[0], c.eVx);
        EXPECT_FLOAT_EQ(g.Vy[0], c.eVy);
        EXPECT_FLOAT_EQ(g.Vz[0], c.eVz);
        EXPECT_FLOAT_EQ(g.mtx, c.mtx);
        EXPECT_FLOAT_EQ(g.mty, c.mty);
        EXPECT_FLOAT_EQ(g.mtz, c.mtz);
    }
}

TEST_P(ParticleStep, PistonMovesEveryStepAndReversesAtItsBounds) {
    run();
    EXPECT_NEAR(g.Ly, 300 - 0.05, 1e-9);
    EXPECT_EQ(g.Vtruvan, -0.005);
    EXPECT_EQ(g.tempo, 1000);

    // 999.5 moves above 20: the sweep's last step reverses it.
    quiet_gas(g);
    g.Ly = 20 + 999.5 * 0.00005;
    run();
    EXPECT_LE(g.Ly, 20.0);
    EXPECT_EQ(g.Vtruvan, 0.005);
    // The user reverses it right then: it stays at the bound, reversing at
    // every step, never more than two moves beyond it.
    g.Vtruvan = -g.Vtruvan;
    double lowest = g.Ly;
    for (int s = 0; s < 3; ++s) {
        run();
        lowest = std::fmin(lowest, g.Ly);
        EXPECT_LE(g.Ly, 20.0);
    }
    EXPECT_GE(lowest, 20 - 2 * 0.00005 - 1e-12);
    g.Vtruvan = -g.Vtruvan;  // pressed again: it moves back inside
    run();
    EXPECT_GT(g.Ly, 20.04);
}

TEST_P(ParticleStep, MeasurementFallsInTheStepThatReaches200000) {
    g.tempo = 199000;
    EXPECT_TRUE(run());
    EXPECT_EQ(g.tempo, 0);
    EXPECT_EQ(g.k, 1);
    // Started off the thousands, it falls inside the sweep, and the steps
    // after it count towards the next interval.
    quiet_gas(g);
    g.tempo = 199500;
    EXPECT_TRUE(run());
    EXPECT_EQ(g.tempo, 500);
    EXPECT_EQ(g.k, 1);
}

// The fast sweep must leave the state bit for bit as the plain step does,
// through the piston's whole passage down and back, reversals by the user
// anywhere (also at a bound), and a measurement every 200 sweeps.
TEST(Sweep, MatchesThePlainStepBitForBit) {
    static Gas fast, plain;
    init_gas(fast, 4242);
    plain = fast;
    std::uint32_t dice = 7;
    for (int s = 1; s <= 12000; ++s) {
        const bool a = sweep(fast);
        const bool b = reference::sweep(plain);
        ASSERT_EQ(a, b) << "sweep " << s;
        dice = dice * 1103515245u + 12345u;
        if ((dice >> 16) % 1500 == 0 || (s > 5600 && plain.Ly <= 20.0 && plain.Vtruvan > 0)) {
            fast.Vtruvan = -fast.Vtruvan;
            plain.Vtruvan = -plain.Vtruvan;
        }
        if (s % 50 == 0 || a) {
            ASSERT_EQ(testing::hash_state(fast), testing::hash_state(plain)) << "sweep " << s;
        }
    }
    EXPECT_EQ(fast.k, 60);
}

// The state after a fixed run, as a number: any change to the arithmetic,
// however small, changes it.
TEST(Sweep, IsDeterministic) {
    static Gas g;
    init_gas(g, 42);
    for (int s = 0; s < 1000; ++s) sweep(g);
    EXPECT_EQ(testing::hash_state(g), 776918662229812267ull);
}

// Invariants over a long run: x and z in [0, 300] after their own step, y
// in [0, Ly] up to the clamp's rounding, the piston within two moves of its
// bounds, tempo a multiple of 1000 at every sweep's start.
TEST(Sweep, KeepsItsInvariants) {
    static Gas g;
    init_gas(g, 99);
    for (int s = 1; s <= 8000; ++s) {
        ASSERT_EQ(g.tempo % 1000, 0);
        sweep(g);
        if (s % 3000 == 0) g.Vtruvan = -g.Vtruvan;
        ASSERT_GE(g.Ly, 20 - 2 * 0.00005);
        ASSERT_LE(g.Ly, 300 + 2 * 0.00005);
        ASSERT_EQ(std::fabs(g.Vtruvan), 0.005);
        for (int i = 0; i < kParticles; ++i) {
            ASSERT_GE(g.x[i], 0.0f);
            ASSERT_LE(g.x[i], 300.0f);
            ASSERT_GE(g.z[i], 0.0f);
            ASSERT_LE(g.z[i], 300.0f);
            ASSERT_GE(g.y[i], 0.0f);
            ASSERT_LE(g.y[i], g.Ly + 0.05 + 1e-4);
        }
    }
}

}  // namespace
}  // namespace particulas
