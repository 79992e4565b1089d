#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "2-sim/measurement.h"
#include "2-sim/readings.h"
#include "2-sim/init.h"
#include "2-sim/step.h"

namespace particulas {
namespace {

Reading with_pvt(double pvt, double V = 0) {
    Reading r;
    r.PVT = pvt;
    r.V = V;
    r.P = 2 * V;
    return r;
}

// The reading is what the data files were written from: the same P.V/T to
// the last bit, and a P and V that give it back with the same T.
TEST(Readings, AReadingHoldsTheMeasurementJustMade) {
    Gas gas;
    init_gas(gas, 42);
    long pass = 0;
    while (!plain_sweep(gas)) ++pass;
    const Reading r = read_measurement(gas, pass + 1);
    EXPECT_EQ(r.k, 1);
    EXPECT_EQ(r.pass, 200);
    EXPECT_EQ(r.PVT, gas.PVT);
    EXPECT_EQ(r.T, gas.T);
    EXPECT_EQ(r.Pre_y, gas.Pre_y);
    EXPECT_EQ(r.Ly, gas.Ly);
    EXPECT_NEAR(r.V, 90000 * gas.Ly, 1e-9 * r.V);
    EXPECT_NEAR(r.P, (double{gas.Pre_x} + gas.Pre_y + gas.Pre_z) / 3, 1e-15 * r.P);
    EXPECT_NEAR(r.P * r.V / r.T, r.PVT, 1e-12 * r.PVT);
}

TEST(Readings, MeanAndSpreadOfPvtOverTheRun) {
    struct Case {
        const char* what;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"one reading has no spread", {996.5}},
        {"a constant run has no spread", {1000, 1000, 1000, 1000}},
        {"two readings", {990, 1010}},
        // A sum of squares would lose these deviations to cancellation.
        {"small deviations on a large value", {1e9 + 1, 1e9 + 2, 1e9 + 3, 1e9 + 4, 1e9 + 5}},
        {"a zero record among others", {0, 1002, 998, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Readings readings;
        for (double v : c.values) add_reading(readings, with_pvt(v));
        double mean = 0;
        for (double v : c.values) mean += v;
        mean /= static_cast<double>(c.values.size());
        double squares = 0;
        for (double v : c.values) squares += (v - mean) * (v - mean);
        const double spread = c.values.size() < 2 ? 0 : std::sqrt(squares / static_cast<double>(c.values.size() - 1));
        EXPECT_EQ(readings.count, static_cast<std::int64_t>(c.values.size()));
        EXPECT_NEAR(readings.pvt_mean, mean, 1e-12 * std::fabs(mean));
        EXPECT_NEAR(pvt_spread(readings), spread, 1e-9 * spread + 1e-12);
        EXPECT_EQ(readings.last.PVT, c.values.back());
    }
}

// However long the run, the history stays within its bound and is spread
// evenly over the whole run, from the first measurement on.
TEST(Readings, TheHistoryIsBoundedAndEven) {
    Readings readings;
    const std::size_t total = 5 * kHistoryPoints + 3;
    for (std::size_t n = 0; n < total; ++n) {
        add_reading(readings, with_pvt(1000, static_cast<double>(n)));
        ASSERT_LE(readings.history.size(), kHistoryPoints);
    }
    ASSERT_GT(readings.history.size(), kHistoryPoints / 2);
    EXPECT_EQ(readings.stride, 8);
    for (std::size_t n = 0; n < readings.history.size(); ++n) {
        EXPECT_EQ(readings.history[n].V, static_cast<double>(n * 8)) << "point " << n;
        EXPECT_EQ(readings.history[n].P, 2 * readings.history[n].V);
    }
    // The newest kept point is within one stride of the end.
    EXPECT_GT(readings.history.back().V, static_cast<double>(total - 1 - 8));
}

// The history takes its room once, at the first point, and never again: a
// run's memory stays flat however long it goes on.
TEST(Readings, TheHistoryTakesItsRoomOnce) {
    Readings readings;
    add_reading(readings, with_pvt(1000, 1));
    const PvPoint* room = readings.history.data();
    for (std::size_t n = 0; n < 3 * kHistoryPoints; ++n) add_reading(readings, with_pvt(1000, 2));
    EXPECT_EQ(readings.history.data(), room);
    EXPECT_GE(readings.history.capacity(), kHistoryPoints);
}

}  // namespace
}  // namespace particulas
