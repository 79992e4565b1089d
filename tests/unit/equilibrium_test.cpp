// What equilibrium predicts for the histograms (2-sim/equilibrium.h), and
// the count of speeds it is drawn over (2-sim/histogram.h).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "2-sim/equilibrium.h"
#include "2-sim/histogram.h"

namespace particulas {
namespace {

// Summed over bins of width 1 the predicted counts are the N particles
// (the tails beyond +-200 or 400 hold nothing a double sees), and their
// moments are the distributions': <vy^2> = T, <|v|> = sqrt(8 T / pi).
TEST(Equilibrium, TheCurvesHoldTheParticlesAndTheirMoments) {
    const double N = 4000;
    for (const double T : {200.0, 2500.0 / 3, 3200.0}) {
        SCOPED_TRACE(T);
        double total = 0, squares = 0;
        for (int v = -400; v <= 400; ++v) {
            const double count = gaussian_count(N, T, 1, v);
            total += count;
            squares += count * v * v;
        }
        EXPECT_NEAR(total, N, 1e-9 * N);
        EXPECT_NEAR(squares / total, T, 1e-6 * T);
        double speeds = 0, speed_sum = 0;
        for (double v = 0.25; v < 800; v += 0.5) {
            const double count = maxwell_count(N, T, 0.5, v);
            speeds += count;
            speed_sum += count * v;
        }
        EXPECT_NEAR(speeds, N, 1e-6 * N);
        EXPECT_NEAR(speed_sum / speeds, std::sqrt(8 * T / std::numbers::pi), 1e-4 * std::sqrt(T));
        // A bin twice as wide holds twice as many.
        EXPECT_DOUBLE_EQ(gaussian_count(N, T, 2, 10), 2 * gaussian_count(N, T, 1, 10));
    }
    EXPECT_EQ(gaussian_count(N, 0, 1, 0), 0) << "no temperature yet: no curve";
    EXPECT_EQ(maxwell_count(N, -1, 1, 10), 0);
}

// Bin j holds j < |V| <= j + 1 (0 in bin 0); above 200, and NaN, in none.
TEST(SpeedCounts, EachSpeedInItsBin) {
    Gas gas(8);
    const float vx[] = {0, 1, 1.5f, 3, 0, 200, 150, std::numeric_limits<float>::quiet_NaN()};
    const float vy[] = {0, 0, 0, 4, 0, 0, 150, 0};
    const float vz[] = {0, 0, 0, 0, -199.5f, 0.5f, 0, 0};
    for (int i = 0; i < 8; ++i) gas.Vx[i] = vx[i], gas.Vy[i] = vy[i], gas.Vz[i] = vz[i];
    const SpeedCounts counts = count_speeds(gas);
    SpeedCounts want{};
    want[0] = 2;    // 0 and 1
    want[1] = 1;    // 1.5
    want[4] = 1;    // 5 of (3, 4, 0)
    want[199] = 1;  // 199.5
    EXPECT_EQ(counts, want) << "200.0006 and 212.1 (150, 150) and NaN in no bin";
}

}  // namespace
}  // namespace particulas
