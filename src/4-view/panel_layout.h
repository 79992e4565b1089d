// Where everything of the panel goes and in which colour: the one place
// its layout is written down.  Pixels of the panel's own canvas, column 0
// at its left edge (the window shows it right of the picture's column 639).
// Texts are placed by the top-left corner of their first 8 x 8 cell, as on
// the screen, and lines of text are 10 rows apart, as in the header.
//
// From the top: the run (pass, seed, pace, and a line for the settings of
// a run that is not the default one); the piston and the volume now; the
// last measurement (with a line for the temperatures along x, y and z);
// P against V; the velocities; the files; the units, named once.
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
inline constexpr int kAxes = 8;              // dark grey: the graphs' frames and ticks
inline constexpr int kPoint = 11;            // light cyan: the measured (V, P)
inline constexpr int kIsotherm = 13;         // light magenta: P = N.T/V
inline constexpr int kLatest = 15;           // white: the last measurement's point
inline constexpr int kBars = 10;             // light green: the velocity histogram
inline constexpr int kFailing = 12;          // light red, and only for a failing file

// --- text: a label at kLabelColumn, its value at kValueColumn ------------
inline constexpr int kSeparatorColumn = 0;
inline constexpr int kLabelColumn = 8;
inline constexpr int kLabelCells = 21;  // a label's room, with two cells to spare before its value
inline constexpr int kValueColumn = kLabelColumn + (kLabelCells + 2) * kCell;
inline constexpr int kValueCells = (kWidth - kValueColumn) / kCell;
inline constexpr int kLineCells = (kWidth - kLabelColumn) / kCell;  // a line of its own

inline constexpr int kRowPass = 4;
inline constexpr int kRowSeed = 14;
inline constexpr int kRowPace = 24;
inline constexpr int kRowSettings = 34;  // kept for the settings of a run that is not the default one
inline constexpr int kRowLy = 48;        // the piston now
inline constexpr int kRowV = 58;
inline constexpr int kRowMeasurement = 72;  // the last measurement from here on
inline constexpr int kRowPre_x = 82;
inline constexpr int kRowPre_y = 92;
inline constexpr int kRowPre_z = 102;
inline constexpr int kRowP = 112;
inline constexpr int kRowT = 122;
inline constexpr int kRowAxisTemperatures = 132;  // kept for the temperatures along x, y and z
inline constexpr int kRowPvt = 142;
inline constexpr int kRowPvtMean = 152;  // over the whole run

// --- the graphs: a title line, a legend line, the frame, and below it the
// horizontal axis's labels.  Both axes start at 0 and have ticks at round
// numbers, outside the frame: those of the vertical axis left of it, with
// their labels ending kTickLabelGap columns before it, those of the
// horizontal one below it.  Points and bars are drawn inside the frame,
// never on it.
inline constexpr int kTick = 3;          // a tick's length
inline constexpr int kTickLabelGap = 5;  // from a label's last column to the frame
struct Graph {
    int title_row;
    int left, top, right, bottom;  // the frame, inclusive
    constexpr int legend_row() const { return title_row + kLine; }
    constexpr int axis_row() const { return bottom + kTick + 2; }
    constexpr int inner_width() const { return right - left - 1; }
    constexpr int inner_height() const { return bottom - top - 1; }
};

// The vertical axes' labels have six cells left of the frames.
inline constexpr int kGraphLeft = kLabelColumn + 6 * kCell + kTickLabelGap - 2;

// P against V, with the isotherm of the last measurement's T over it.
inline constexpr Graph kPv{166, kGraphLeft, 188, 311, 284};
// The y velocities now, one column a bin of VEL_n.DAT: bin j (label j - 100)
// is column left + 1 + j.
inline constexpr Graph kHistogram{304, kGraphLeft, 316, kGraphLeft + kBins + 1, 382};
static_assert(kHistogram.inner_width() == kBins, "one column a bin");
static_assert(kPv.legend_row() + kLine < kPv.top - 1, "the legend clear of the top tick's label");

// --- the files -----------------------------------------------------------
inline constexpr int kRowLastHistogram = 400;
inline constexpr int kRowFolder = 410;  // where the run writes, on up to two lines
inline constexpr int kFolderLines = 2;
inline constexpr int kRowFirstFailing = 430;  // then one line each, 10 rows apart
inline constexpr int kFailingLines = 2;

// --- the units, at the foot ------------------------------------------------
inline constexpr int kRowUnits = 452;
inline constexpr int kUnitsLines = 3;
static_assert(kRowUnits + (kUnitsLines - 1) * kLine + kCell <= kHeight, "the units fit the panel");

}  // namespace particulas::panel_layout
