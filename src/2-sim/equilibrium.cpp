/*
 * Evaluates each equilibrium density at the bin's centre and scales it by width and particle
 * count, without integrating over the bin.
 */
#include "2-sim/equilibrium.h"

#include <cmath>
#include <numbers>

namespace particulas {

double gaussian_count(double particles, double T, double width, double v) {
    // Negated so that a NaN T also gives 0.
    if (!(T > 0)) return 0;
    return particles * width * std::exp(-v * v / (2 * T)) / std::sqrt(2 * std::numbers::pi * T);
}

double maxwell_count(double particles, double T, double width, double v) {
    if (!(T > 0)) return 0;
    return particles * width * 4 * std::numbers::pi * v * v * std::pow(2 * std::numbers::pi * T, -1.5) *
           std::exp(-v * v / (2 * T));
}

}  // namespace particulas
