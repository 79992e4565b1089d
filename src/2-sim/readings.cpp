#include "2-sim/readings.h"

#include <cmath>

#include "2-sim/measurement.h"

namespace particulas {

Reading read_measurement(const Gas& gas, long pass) {
    Reading r;
    r.k = gas.k;
    r.pass = pass;
    r.Ly = gas.Ly;
    r.V = static_cast<double>(volume(gas.Ly));
    r.Pre_x = gas.Pre_x;
    r.Pre_y = gas.Pre_y;
    r.Pre_z = gas.Pre_z;
    r.P = static_cast<double>(mean_pressure(gas));
    r.V2medio = gas.V2medio;
    r.T = gas.T;
    r.PVT = gas.PVT;
    r.Tx = gas.Tx;
    r.Ty = gas.Ty;
    r.Tz = gas.Tz;
    r.hits_x = gas.hits_x;
    r.hits_y = gas.hits_y;
    r.hits_z = gas.hits_z;
    r.N = particle_count(gas);
    return r;
}

void add_reading(Readings& readings, const Reading& reading) {
    ++readings.count;
    readings.last = reading;

    // Welford's update: no sum of squares that loses the spread to
    // cancellation over a long run.
    const double delta = reading.PVT - readings.pvt_mean;
    readings.pvt_mean += delta / static_cast<double>(readings.count);
    readings.pvt_m2 += delta * (reading.PVT - readings.pvt_mean);

    if ((readings.count - 1) % readings.stride != 0) return;
    // All the room the history will ever take, at its first point: the
    // memory of a run stays flat from its first measurement on.
    if (readings.history.capacity() < kHistoryPoints) readings.history.reserve(kHistoryPoints);
    if (readings.history.size() == kHistoryPoints) {
        // Keep the points of measurements 1, 1 + 2s, 1 + 4s, ...: those
        // that the doubled stride would have kept from the start.
        std::size_t kept = 0;
        for (std::size_t n = 0; n < readings.history.size(); n += 2) readings.history[kept++] = readings.history[n];
        readings.history.resize(kept);
        readings.stride *= 2;
        if ((readings.count - 1) % readings.stride != 0) return;
    }
    readings.history.push_back({reading.V, reading.P});
}

double pvt_spread(const Readings& readings) {
    if (readings.count < 2) return 0;
    return std::sqrt(readings.pvt_m2 / static_cast<double>(readings.count - 1));
}

}  // namespace particulas
