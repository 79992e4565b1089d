// What a run has measured so far, for whoever shows it while the run goes
// on (the panel beside the picture, the terminal's status line) and for the
// summary at its end: the last measurement in full, the running mean and
// spread of P.V/T, and a bounded history of (V, P) for the P-V graph.
//
// Nothing here feeds back into the gas or the data files: a reading is
// taken from the gas right after a measurement and only ever read.
#pragma once

#include <cstdint>
#include <vector>

#include "2-sim/gas.h"

namespace particulas {

// One measurement, with the values the data files were written from.
struct Reading {
    std::int32_t k = 0;  // measurement number, as in pressao.dat
    long pass = 0;       // the pass whose sweep made it
    double Ly = 0;
    double V = 0;        // the volume 90000 x Ly
    float Pre_x = 0, Pre_y = 0, Pre_z = 0;
    double P = 0;        // the mean of the three pressures
    double V2medio = 0;
    double T = 0;
    double PVT = 0;
    double Tx = 0, Ty = 0, Tz = 0;  // the mean squared velocity along each axis
    std::int64_t hits_x = 0, hits_y = 0, hits_z = 0;  // on each wall, in the measurement
    std::int32_t N = 0;  // the particles
    // Collisions in the measurement: those of the S rounds that followed
    // the sweep of the measurement before (or the start) and the sweeps
    // after it up to this measurement's, which comes before its own round;
    // 0 without collisions.
    std::int64_t collisions = 0;
};

// The measurement the gas holds now; call it right after measure().
Reading read_measurement(const Gas& gas, long pass);

struct PvPoint {
    double V = 0;
    double P = 0;
};

// At most this many points of the P-V history are kept: when it is full,
// every other point is dropped and from then on only every second
// measurement is kept, and so on, so that a run of any length is drawn from
// points spread evenly over the whole of it.
inline constexpr std::size_t kHistoryPoints = 4096;

struct Readings {
    std::int64_t count = 0;   // measurements so far
    Reading last;             // valid when count > 0
    double pvt_mean = 0;      // running mean of P.V/T
    double pvt_m2 = 0;        // sum of squared deviations from it (Welford)
    std::vector<PvPoint> history;
    std::int64_t stride = 1;  // every stride-th measurement is in the history
};

void add_reading(Readings& readings, const Reading& reading);

// The sample standard deviation of P.V/T over the run; 0 below two readings.
double pvt_spread(const Readings& readings);

}  // namespace particulas
