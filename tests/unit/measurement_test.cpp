#include <gtest/gtest.h>

#include <climits>

#include "2-sim/measurement.h"
#include "tests/support/gas_fixture.h"

namespace particulas {
namespace {

class Measurement : public ::testing::Test {
protected:
    void SetUp() override {
        testing::quiet_gas(gas);
        for (int i = 0; i < kParticles; ++i) gas.Vx[i] = gas.Vy[i] = gas.Vz[i] = 30;
        gas.tempo = kMeasurementInterval;
    }
    static inline Gas gas;
};

TEST_F(Measurement, PressuresAreMomentumPerStepOverTheWallArea) {
    gas.Ly = 150;
    gas.mtx = 9e6f;   // 45 per step over 300 x 150
    gas.mty = 1.8e7f; // 90 per step over 300 x 300
    gas.mtz = 4.5e6f;
    measure(gas);
    EXPECT_EQ(gas.Pre_x, 10);
    EXPECT_EQ(gas.Pre_y, 10);
    EXPECT_EQ(gas.Pre_z, 5);
    EXPECT_EQ(gas.k, 1);
    EXPECT_EQ(gas.tempo, 0);
    EXPECT_EQ(gas.mtx, 0);
    EXPECT_EQ(gas.mty, 0);
    EXPECT_EQ(gas.mtz, 0);
    // 1000 shares of 2.7, the stored sum rounded to double after each: a
    // little short of 2700, and T a third of that.
    EXPECT_NEAR(gas.V2medio, 2700, 1e-9);
    EXPECT_EQ(gas.V2medio, 0x1.517ffffffffd5p+11);
    EXPECT_EQ(gas.T, 0x1.c1fffffffffc7p+9);
    // P.V/T = mean pressure x (90000 x Ly) / T
    EXPECT_NEAR(gas.PVT, (25.0 / 3) * 90000 * 150 / 900, 1e-6);
    EXPECT_EQ(gas.PVT, 0x1.e84800000003ep+16);
}

TEST_F(Measurement, OnlyTheSideWallsScaleWithThePiston) {
    gas.mtx = gas.mty = gas.mtz = 9e6f;
    gas.Ly = 300;
    measure(gas);
    const float x300 = gas.Pre_x, y300 = gas.Pre_y;
    gas.mtx = gas.mty = gas.mtz = 9e6f;
    gas.tempo = kMeasurementInterval;
    gas.Ly = 150;
    measure(gas);
    EXPECT_EQ(gas.Pre_x, 2 * x300);
    EXPECT_EQ(gas.Pre_y, y300);
    EXPECT_EQ(gas.k, 2);
}

TEST_F(Measurement, AQuietIntervalGivesZeroPressuresAndZeroPvt) {
    measure(gas);
    EXPECT_EQ(gas.Pre_x, 0);
    EXPECT_EQ(gas.Pre_y, 0);
    EXPECT_EQ(gas.Pre_z, 0);
    EXPECT_EQ(gas.PVT, 0);
}

// With N particles measured every S sweeps the momentum is divided by
// S x 1000, not by tempo = S x N: the same pressure for the same momentum
// per time, whatever N.  Speeds are averaged over the N particles, each
// axis on its own, and the hits of the interval kept.
TEST(MeasurementOfAnyGas, PressuresPerTimeSpeedsPerParticleAndTheHits) {
    Gas gas(500);
    for (int i = 0; i < 500; ++i) {
        gas.Vx[i] = 30;
        gas.Vy[i] = -20;
        gas.Vz[i] = 10;
    }
    gas.measure_every = 10;
    gas.tempo = measurement_steps(gas);
    ASSERT_EQ(gas.tempo, 5000);
    gas.Ly = 150;
    gas.mtx = 4.5e5f;  // 45 per 1000 steps over 300 x 150
    gas.mty = 9e5f;    // 90 per 1000 steps over 300 x 300
    gas.mtz = 2.25e5f;
    gas.hitx = 3;
    gas.hity = 5;
    gas.hitz = 7;
    measure(gas);
    EXPECT_EQ(gas.Pre_x, 10);
    EXPECT_EQ(gas.Pre_y, 10);
    EXPECT_EQ(gas.Pre_z, 5);
    EXPECT_NEAR(gas.Tx, 900, 1e-9);
    EXPECT_NEAR(gas.Ty, 400, 1e-9);
    EXPECT_NEAR(gas.Tz, 100, 1e-9);
    EXPECT_NEAR(gas.V2medio, 1400, 1e-9);
    EXPECT_NEAR(gas.T, 1400.0 / 3, 1e-9);
    EXPECT_NEAR(gas.PVT, (25.0 / 3) * 90000 * 150 / (1400.0 / 3), 1e-6);
    EXPECT_EQ(gas.hits_x, 3);
    EXPECT_EQ(gas.hits_y, 5);
    EXPECT_EQ(gas.hits_z, 7);
    EXPECT_EQ(gas.hitx + gas.hity + gas.hitz, 0);
    EXPECT_EQ(gas.tempo, 0);
}

TEST_F(Measurement, TheMeasurementNumberWrapsWithoutFault) {
    gas.k = INT32_MAX;
    measure(gas);
    EXPECT_EQ(gas.k, INT32_MIN);
}

}  // namespace
}  // namespace particulas
