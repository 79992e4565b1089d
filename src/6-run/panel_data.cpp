#include "6-run/panel_data.h"

#include "2-sim/histogram.h"
#include "2-sim/init.h"

namespace particulas {

PanelData gather_panel_data(const Gas& gas, const DataFiles& files, long pass, double pace, bool paused) {
    PanelData data;
    data.pass = pass;
    data.seed = generator_seed(gas.t);
    data.pace = pace;
    data.paused = paused;
    data.Ly = gas.Ly;
    data.velocities = count_velocities(gas);
    data.last_histogram = files.last_histogram;
    data.failing = failing_files(files);
    return data;
}

}  // namespace particulas
