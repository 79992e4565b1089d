// The panel's two lines for a run whose gas's settings are not the
// default's, each in the row the layout keeps for it (4-view/panel_layout.h):
//
//   the settings, as "N 4000 · T 800 · elastic piston 5 u/t": N always,
//   then each setting that differs from the default (the starting T, the
//   piston's rule and speed or "piston held", its starting Ly, the sweeps
//   per measurement);
//   the last measurement's temperatures along x, y and z.
//
// Each is fitted to a line of the panel in the user's language: where the
// full words do not fit, the parts take their brief forms from the last
// one back, and a line that is still too long loses its last parts (never
// N).  A default run shows neither line.
#pragma once

#include <vector>

#include "2-sim/settings.h"
#include "4-view/panel_words.h"

namespace particulas {

std::vector<TextPiece> settings_line(const GasSettings& settings, Language language);

// `measured`: false before the first measurement, when the figures are
// not known yet.
std::vector<TextPiece> axis_temperatures_line(double Tx, double Ty, double Tz, bool measured, Language language);

}  // namespace particulas
