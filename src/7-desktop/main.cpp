// particulas: the program users run, with the fast sweep.
#include <memory>
#include <vector>

#include "7-desktop/program.h"
#include "2-sim/fast/fast_sweep.h"

int main(int argc, char** argv) {
    using namespace particulas;
    // What the fast sweep learns lives as long as the run, beside the gas
    // and not in it.
    auto cache = std::make_unique<SweepCache>();
    // Heat and cool write every velocity between sweeps: it forgets every
    // step then; a round of collisions, the particles it wrote: it forgets
    // theirs.
    return run_program(argc, argv,
                       {[&cache](Gas& gas) { return fast_sweep(gas, *cache); }, [&cache] { forget_steps(*cache); },
                        [&cache](const std::vector<int>& written) { forget_particles(*cache, written); }});
}
