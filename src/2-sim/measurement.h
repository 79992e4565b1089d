// The measurement made every 200000 particle steps: pressures on the three
// walls through the origin from the momentum they received, the mean squared
// speed, the temperature measure and P.V/T.
#pragma once

#include "2-sim/gas.h"

namespace particulas {

// Area of the walls y = 0 (300 x 300): the divisor of Pre_y and, times Ly,
// the volume of the box.
inline constexpr Real kWallArea = 90000;
inline constexpr Real kPressureScale = 10000;

// The two parts of P.V/T that are not stored in the gas, as the measurement
// forms them (unrounded, in extended precision): the mean of the three
// pressures, and the volume 90000 x Ly.
Real mean_pressure(const Gas& gas);
Real volume(double Ly);

// Raises `k`, sets Pre_x/Pre_y/Pre_z, V2medio, T and PVT, and starts the next
// interval: tempo, mtx, mty and mtz back to 0.  Runs inside the sweep, in the
// particle step that brings tempo to 200000.
void measure(Gas& gas);

}  // namespace particulas
