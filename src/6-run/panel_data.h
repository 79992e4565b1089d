// What the panel beside the picture shows of a run besides its readings,
// gathered from the gas, the run's files and its front end as they stand,
// each time the panel is about to be drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "2-sim/gas.h"
#include "2-sim/settings.h"
#include "4-view/panel.h"
#include "6-run/front_state.h"
#include "6-run/histogram_file.h"

namespace particulas {

// `failing`: the names of the run's files that cannot be written now;
// `collisions`: those of the last measurement.  The folder and the
// language are the run's settings, set by the caller.
PanelData gather_panel_data(const Gas& gas, const GasSettings& settings, long pass, const FrontState& front,
                            const HistogramFiles& histograms, std::vector<std::string> failing,
                            std::int64_t collisions = 0);

}  // namespace particulas
