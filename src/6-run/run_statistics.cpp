/*
 * Keeps running statistics of a run's measurements: add_measurement() folds each reading into
 * three Moments, from which the other functions work out a mean, a deviation or an error on
 * request.
 */
#include "6-run/run_statistics.h"

#include <cmath>
#include <limits>

namespace particulas {

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

}  // namespace

void add_value(Moments& moments, double value) {
    ++moments.count;
    const double delta = value - moments.mean;
    moments.mean += delta / static_cast<double>(moments.count);
    // The first factor is the distance from the old mean, the second from the new: 2 then 4 gives
    // 2 * 1 = 2, the sum of squares about 3.
    moments.m2 += delta * (value - moments.mean);
}

double standard_deviation(const Moments& moments) {
    if (moments.count < 2) return kNone;
    return std::sqrt(moments.m2 / static_cast<double>(moments.count - 1));
}

double standard_error(const Moments& moments) {
    if (moments.count < 2) return kNone;
    return standard_deviation(moments) / std::sqrt(static_cast<double>(moments.count));
}

double mean_of(const Moments& moments) { return moments.count == 0 ? kNone : moments.mean; }

void add_measurement(RunStatistics& statistics, const Reading& reading) {
    // Counts the measurement even when it is left out; with skip = 2 the third, which finds
    // measured at 2, is the first one used.
    if (statistics.measured++ < statistics.skip) return;
    add_value(statistics.P, reading.P);
    add_value(statistics.T, reading.T);
    add_value(statistics.PVT, reading.PVT);
}

}  // namespace particulas
