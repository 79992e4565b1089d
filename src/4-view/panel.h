// The panel beside the picture: what the run is doing and what it has
// measured, in numbers and two graphs, drawn on a canvas of its own with the
// screen's 16 colours and 8 x 8 font.
//
//   pass, seed, the pace reached or "paused"; Ly and V = 90000 Ly now
//   the last measurement: its number and V, the three pressures, their
//   mean P, T and P.V/T; the mean of P.V/T over the run
//   P against V for the measurements so far, with the isotherm P = N.T/V
//   of the last measurement's T over it
//   the y velocities now, in the bins of VEL_n.DAT
//   the last histogram file written, and in red any file that cannot be
//   written, for as long as it cannot
//
// It is drawn whole, from plain data, each time a picture is about to be
// shown; it never touches the screen's picture.  Layout and colours are in
// 4-view/panel_layout.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "4-view/panel_layout.h"
#include "2-sim/readings.h"
#include "3-canvas/graphics.h"
#include "2-sim/gas.h"
#include "2-sim/histogram.h"
#include "2-sim/settings.h"

namespace particulas {

inline constexpr int kPanelWidth = panel_layout::kWidth;
inline constexpr int kPanelHeight = panel_layout::kHeight;
using PanelCanvas = Canvas<kPanelWidth, kPanelHeight>;

// What the panel shows besides the readings, gathered when it is drawn
// (6-run/panel_data.h).
struct PanelData {
    long pass = 0;
    std::uint16_t seed = 0;  // the --seed that starts the same gas
    double pace = 0;         // sweeps a second reached; 0 while not known
    bool paused = false;
    double Ly = 0;           // the piston now
    // The gas's settings (the default's in a run that sets none): N for
    // the isotherm P = N.T/V.
    GasSettings settings;
    // The mean squared velocity along each axis at the last measurement
    // (T is their mean); 0 before the first.
    double Tx = 0, Ty = 0, Tz = 0;
    VelocityCounts velocities{};      // the current Vy, in the bins of VEL_n.DAT
    std::string last_histogram;       // empty before the first
    std::vector<std::string> failing;  // files that cannot be written now
};

// Draws the whole panel anew; every pixel of `panel` is written.
void draw_panel(PanelCanvas& panel, const PanelData& data, const Readings& readings);

// The top of an axis that shows values up to `largest`: the smallest of 1,
// 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 8 times a power of ten that is not below
// it, so that the axis's label is short and the graph fills most of its
// frame.  1 for a `largest` that is not positive and finite.
double axis_top(double largest);

}  // namespace particulas
