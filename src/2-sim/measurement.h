// The measurement made every S sweeps (every 200 by default), in the step
// that brings `tempo` to N x S: pressures on the three walls through the
// origin from the momentum they received, the mean squared speed, the
// temperature measure and P.V/T, and beside them the temperature along each
// axis and the hits on each wall.
#pragma once

#include <cstdint>

#include "2-sim/gas.h"

namespace particulas {

// Area of the walls y = 0 (300 x 300): the divisor of Pre_y and, times Ly,
// the volume of the box.
inline constexpr Real kWallArea = 90000;
inline constexpr Real kPressureScale = 10000;
// The pressures divide the momentum by S x 1000, the particle steps of a
// measurement of the 1000 particles the program has always had: see
// measurement.cpp for why that, and not `tempo`, makes them a pressure.
inline constexpr std::int64_t kPressureStepsPerSweep = 1000;

// The two parts of P.V/T that are not stored in the gas, as the measurement
// forms them (unrounded, in extended precision): the mean of the three
// pressures, and the volume 90000 x Ly.
Real mean_pressure(const Gas& gas);
Real volume(double Ly);

// Raises `k`, sets Pre_x/Pre_y/Pre_z, V2medio, T, PVT, Tx/Ty/Tz and
// hits_x/hits_y/hits_z, and starts the next interval: tempo, mtx, mty, mtz
// and the hit counters back to 0.  Runs inside the sweep, in the particle
// step that brings tempo to N x S.
void measure(Gas& gas);

}  // namespace particulas
