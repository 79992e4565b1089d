// What the panel beside the picture shows of a run besides its readings,
// gathered from the gas, the run's files and its front end as they stand,
// each time the panel is about to be drawn.
#pragma once

#include "4-view/panel.h"
#include "6-run/data_files.h"
#include "2-sim/gas.h"

namespace particulas {

PanelData gather_panel_data(const Gas& gas, const DataFiles& files, long pass, double pace, bool paused);

}  // namespace particulas
