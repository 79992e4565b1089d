// Where everything of the panel goes and in which colour: the one place
// its layout is written down.  Pixels of the panel's own canvas, column 0
// at its left edge (the window shows it right of the picture's column 639).
// Texts are placed by the top-left corner of their first 8 x 8 cell, as on
// the screen, and lines of text are 10 rows apart, as in the header.
#pragma once

#include "3-canvas/graphics.h"
#include "2-sim/gas.h"

namespace particulas::panel_layout {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = kScreenHeight;  // the picture's height
inline constexpr int kCell = 8;
inline constexpr int kLine = 10;  // from one line of text to the next

// --- colours (numbers of the 16-colour palette), on black ----------------
inline constexpr int kSeparatorColour = 8;   // dark grey: the column beside the picture
inline constexpr int kLabel = 7;             // light grey: what a value is
inline constexpr int kValue = 15;            // white: the values
inline constexpr int kTitle = 14;            // yellow, as the header
inline constexpr int kAxes = 8;              // dark grey: the graphs' frames
inline constexpr int kPoint = 11;            // light cyan: the measured (V, P)
inline constexpr int kIsotherm = 13;         // light magenta: P = N.T/V
inline constexpr int kLatest = 15;           // white: the last measurement's point
inline constexpr int kBars = 10;             // light green: the velocity histogram
inline constexpr int kFailing = 12;          // light red, and only for a failing file

// --- the readings: a label at kLabelColumn, its value at kValueColumn ---
inline constexpr int kSeparatorColumn = 0;
inline constexpr int kLabelColumn = 8;
inline constexpr int kValueColumn = kLabelColumn + 13 * kCell;  // after "measurement  "

inline constexpr int kRowPass = 4;
inline constexpr int kRowSeed = 14;
inline constexpr int kRowPace = 24;
inline constexpr int kRowLy = 38;  // the piston now
inline constexpr int kRowV = 48;
inline constexpr int kRowMeasurement = 62;  // the last measurement from here on
inline constexpr int kRowPre_x = 72;
inline constexpr int kRowPre_y = 82;
inline constexpr int kRowPre_z = 92;
inline constexpr int kRowP = 102;
inline constexpr int kRowT = 112;
inline constexpr int kRowPvt = 122;
inline constexpr int kRowPvtMean = 132;  // over the whole run

// --- the graphs: a title line, a line with the top of the vertical axis
// above the frame's left end, the frame, and below it the ends of the
// horizontal axis.  Both axes start at 0.  Points and bars are drawn inside
// the frame, never on it.
struct Graph {
    int title_row;
    int left, top, right, bottom;  // the frame, inclusive
    constexpr int scale_row() const { return title_row + kLine; }
    constexpr int axis_row() const { return bottom + 4; }
    constexpr int inner_width() const { return right - left - 1; }
    constexpr int inner_height() const { return bottom - top - 1; }
};

// P against V, with the isotherm of the last measurement's T over it.
inline constexpr Graph kPv{146, 8, 168, 311, 278};
// The y velocities now, one column a bin of VEL_n.DAT: bin j (label j - 100)
// is column left + 1 + j.
inline constexpr Graph kHistogram{298, 59, 320, 260, 420};
static_assert(kHistogram.inner_width() == kBins, "one column a bin");

// --- the files -----------------------------------------------------------
inline constexpr int kRowLastHistogram = 440;
inline constexpr int kRowFirstFailing = 450;  // then one line each, 10 rows apart
inline constexpr int kFailingLines = 3;

}  // namespace particulas::panel_layout
