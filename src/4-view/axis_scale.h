// The scales of the panel's graphs: each axis runs from 0 to a round top,
// with a tick and its label every `step`, the step 1, 2 or 5 times a power
// of ten and the top the fewest steps (at most kMostSteps) that reach the
// largest value shown.  So the labels are round numbers, and the data fill
// most of the axis: V up to 27 millions on 0-30, ticks every 10; P up to
// 0.046 on 0-0.05, ticks every 0.01.
//
// A run keeps its graphs' scales (PanelScales) from one drawing of the
// panel to the next, and an axis only ever grows: a figure that falls
// back (the pressure as the piston draws back, a histogram's tallest bin)
// leaves its graph as it was, so that what came before can be compared by
// eye.  A new run starts with new scales.
#pragma once

namespace particulas {

inline constexpr int kMostSteps = 5;

struct AxisScale {
    double step = 0;  // 0: nothing shown yet
    int steps = 0;
    double top() const { return step * steps; }
};

// The scale for values up to `largest`; 1 in steps of 0.2 for a `largest`
// that is not positive and finite.
AxisScale axis_scale(double largest);

// Grows `scale` to show `largest` when its top is below it (or it has
// none yet); never shrinks it.  A `largest` that is not positive and
// finite changes nothing.
void grow_axis(AxisScale& scale, double largest);

// The scale an axis is drawn with: its own, or axis_scale(0) while it has
// none.
AxisScale shown_scale(const AxisScale& scale);

// The scales of the P-V graph and of the velocity histogram.
struct PanelScales {
    AxisScale V;      // in millions, as the axis is labelled
    AxisScale P;
    AxisScale count;  // particles in a bin
};

}  // namespace particulas
