#include "4-view/axis_scale.h"

#include <algorithm>
#include <cmath>

namespace particulas {

namespace {

// How far a quotient of two doubles may miss the whole number it stands
// for (0.05 / 0.01 is 5.000000000000001).
constexpr double kSlack = 1e-9;

bool positive(double value) { return std::isfinite(value) && value > 0; }

}  // namespace

AxisScale axis_scale(double largest) {
    if (!positive(largest)) return {0.2, 5};
    // The smallest step of 1, 2, 5 x 10^e that reaches `largest` in at most
    // kMostSteps: from the decade just below largest / kMostSteps upwards.
    const int decade = static_cast<int>(std::floor(std::log10(largest / kMostSteps)));
    for (int e = decade - 1;; ++e) {
        for (const double mantissa : {1.0, 2.0, 5.0}) {
            const double step = mantissa * std::pow(10.0, e);
            const double steps = std::ceil(largest / step - kSlack);
            if (steps <= kMostSteps) return {step, static_cast<int>(std::max(1.0, steps))};
        }
    }
}

void grow_axis(AxisScale& scale, double largest) {
    if (!positive(largest)) return;
    if (scale.steps == 0 || largest > scale.top() * (1 + kSlack)) scale = axis_scale(largest);
}

AxisScale shown_scale(const AxisScale& scale) { return scale.steps == 0 ? axis_scale(0) : scale; }

}  // namespace particulas
