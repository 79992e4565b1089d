/*
 * Fills a fresh PanelData on each call, the velocity counts taken anew from the gas, so the caller
 * keeps nothing up to date between drawings.
 */
#include "6-run/panel_data.h"

#include <utility>

#include "2-sim/histogram.h"
#include "2-sim/init.h"

namespace particulas {

PanelData gather_panel_data(const Gas& gas, const GasSettings& settings, long pass, const FrontState& front,
                            const HistogramFiles& histograms, std::vector<std::string> failing,
                            std::int64_t collisions) {
    PanelData data;
    data.pass = pass;
    data.seed = generator_seed(gas.t);
    data.pace = front.reached;
    data.paused = front.pace.paused;
    data.Ly = gas.Ly;
    data.settings = settings;
    data.Tx = gas.Tx;
    data.Ty = gas.Ty;
    data.Tz = gas.Tz;
    data.velocities = count_velocities(gas);
    data.last_histogram = histograms.last;
    data.failing = std::move(failing);
    data.T = gas.T;
    // Without a diameter the `collisions` argument is ignored, and both fields keep the values
    // PanelData starts them with.
    if (settings.diameter) {
        data.collisions = collisions;
        data.speeds = count_speeds(gas);
    }
    return data;
}

}  // namespace particulas
