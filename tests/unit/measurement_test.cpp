#include <gtest/gtest.h>

#include <climits>

#include "measure/measurement.h"
#include "tests/unit/gas_fixture.h"

namespace particulas {
namespace {

class Measurement : public ::testing::Test {
protected:
    void SetUp() override {
        testing::quiet_gas(g);
        for (int i = 0; i < kParticles; ++i) g.Vx[i] = g.Vy[i] = g.Vz[i] = 30;
        g.tempo = kMeasurementInterval;
    }
    static inline Gas g;
};

TEST_F(Measurement, PressuresAreMomentumPerStepOverTheWallArea) {
    g.Ly = 150;
    g.mtx = 9e6f;   // 45 per step over 300 x 150
    g.mty = 1.8e7f; // 90 per step over 300 x 300
    g.mtz = 4.5e6f;
    measure(g);
    EXPECT_FLOAT_EQ(g.Pre_x, 10);
    EXPECT_FLOAT_EQ(g.Pre_y, 10);
    EXPECT_FLOAT_EQ(g.Pre_z, 5);
    EXPECT_EQ(g.k, 1);
    EXPECT_EQ(g.tempo, 0);
    EXPECT_EQ(g.mtx, 0);
    EXPECT_EQ(g.mty, 0);
    EXPECT_EQ(g.mtz, 0);
    EXPECT_NEAR(g.V2medio, 2700, 1e-9);
    EXPECT_DOUBLE_EQ(g.T, g.V2medio / 3);
    // P.V/T = mean pressure x (90000 x Ly) / T
    EXPECT_NEAR(g.PVT, (25.0 / 3) * 90000 * 150 / 900, 1e-6);
}

TEST_F(Measurement, OnlyTheSideWallsScaleWithThePiston) {
    g.mtx = g.mty = g.mtz = 9e6f;
    g.Ly = 300;
    measure(g);
    const float x300 = g.Pre_x, y300 = g.Pre_y;
    g.mtx = g.mty = g.mtz = 9e6f;
    g.tempo = kMeasurementInterval;
    g.Ly = 150;
    measure(g);
    EXPECT_FLOAT_EQ(g.Pre_x, 2 * x300);
    EXPECT_FLOAT_EQ(g.Pre_y, y300);
    EXPECT_EQ(g.k, 2);
}

TEST_F(Measurement, AQuietIntervalGivesZeroPressuresAndZeroPvt) {
    measure(g);
    EXPECT_EQ(g.Pre_x, 0);
    EXPECT_EQ(g.Pre_y, 0);
    EXPECT_EQ(g.Pre_z, 0);
    EXPECT_EQ(g.PVT, 0);
}

TEST_F(Measurement, TheMeasurementNumberWrapsWithoutFault) {
    g.k = INT32_MAX;
    measure(g);
    EXPECT_EQ(g.k, INT32_MIN);
}

}  // namespace
}  // namespace particulas
