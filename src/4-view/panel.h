// The panel beside the picture: what the run is doing and what it has
// measured, in numbers and two graphs, drawn on a canvas of its own with the
// screen's 16 colours and 8 x 8 font, in the user's language
// (4-view/panel_words.h), each figure named in words.
//
//   the pass, the seed, the pace reached or "paused"; in a run whose gas
//   has settings of its own, a line of them; the piston's Ly and the
//   volume V = 90000 Ly now
//   the last measurement: its number and pass, the pressures on the walls
//   x = 0, y = 0 and z = 0, their mean P, T (in a run with settings, also
//   along x, y and z) and P.V/T beside the run's N, what an ideal gas
//   gives; the mean of P.V/T over the run
//   P against V for the measurements so far, with the isotherm P = N.T/V
//   of the last measurement's T over it
//   the y velocities now, in the bins of VEL_n.DAT
//   the last histogram file written, the folder the run writes in when it
//   is not the current one, and in red any file that cannot be written,
//   for as long as it cannot
//   the model's units
//
// Figures have 4 significant digits (the data files keep their own), but
// whole numbers (the pass, the seed, a count) all of theirs.  The graphs'
// axes have ticks at round numbers and grow, never shrink, during a run
// (4-view/axis_scale.h).
//
// It is drawn whole, from plain data, each time a picture is about to be
// shown; it never touches the screen's picture.  Layout and colours are in
// 4-view/panel_layout.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "4-view/axis_scale.h"
#include "4-view/panel_layout.h"
#include "4-view/panel_words.h"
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
    // Where the run writes its files ("~/Documents/particulas/2027-01-01
    // 20-15-03 seed 42/"); empty for the folder it was started in.
    std::string folder;
    Language language = Language::english;
    // A gas of hard spheres (settings.diameter): the collisions in the last
    // measurement, its T (V2medio / 3; 0 before the first), for the curves
    // of 2-sim/equilibrium.h over the histograms (N from settings,
    // bins of width 1), and the current speeds, counted only then.
    std::int64_t collisions = 0;
    double T = 0;
    SpeedCounts speeds{};
};

// Draws the whole panel anew; every pixel of `panel` is written.  The
// graphs' axes grow in `scales` to show what they show now; they never
// shrink.
void draw_panel(PanelCanvas& panel, const PanelData& data, const Readings& readings, PanelScales& scales);

// A figure with 4 significant digits, as the panel writes it in `language`
// ("0.04983", "0,04983"); +INF, -INF and +NAN as the data files have them.
std::string panel_number(double value, Language language);

}  // namespace particulas
