#include "2-sim/histogram.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace particulas {

VelocityCounts count_velocities(const Gas& gas) {
    VelocityCounts counts{};
    // One pass: a velocity in (-100, 100] belongs to bin ceil(Vy) + 99.  The
    // edges are whole numbers, exact in every precision, so this is the same
    // count as testing velo < Vy <= velo + 1 bin by bin.  ceil(Vy) is the
    // velocity cut toward zero, plus one when that cut something off a
    // positive one: exact for every float in the range, and no call.
    for (const float v : gas.Vy) {
        if (v > -100.0f && v <= 100.0f) {
            const int toward_zero = static_cast<int>(v);
            const int bin = toward_zero + (v > static_cast<float>(toward_zero) ? 1 : 0) + 99;
            ++counts[static_cast<std::size_t>(bin)];
        }
    }
    return counts;
}

SpeedCounts count_speeds(const Gas& gas) {
    SpeedCounts counts{};
    const int n = particle_count(gas);
    for (int i = 0; i < n; ++i) {
        const double vx = gas.Vx[i], vy = gas.Vy[i], vz = gas.Vz[i];
        const double speed = std::sqrt(vx * vx + vy * vy + vz * vz);
        if (!(speed <= kSpeedBins)) continue;
        const int bin = std::max(0, static_cast<int>(std::ceil(speed)) - 1);
        ++counts[static_cast<std::size_t>(bin)];
    }
    return counts;
}

void count_histogram(Gas& gas) {
    const VelocityCounts counts = count_velocities(gas);
    std::copy(counts.begin(), counts.end(), gas.histo);
    gas.velo = 100;
}

VelocityCounts histogram_counts(const Gas& gas) {
    VelocityCounts counts;
    std::copy(std::begin(gas.histo), std::end(gas.histo), counts.begin());
    return counts;
}

}  // namespace particulas
