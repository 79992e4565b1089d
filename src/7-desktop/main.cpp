// particulas: the program users run, with the fast sweep.
#include <memory>

#include "7-desktop/program.h"
#include "2-sim/fast/fast_sweep.h"

int main(int argc, char** argv) {
    using namespace particulas;
    // What the fast sweep learns lives as long as the run, beside the gas
    // and not in it.
    auto cache = std::make_unique<SweepCache>();
    // Heat and cool write the velocities between sweeps: it forgets then.
    return run_program(argc, argv,
                       {[&cache](Gas& gas) { return fast_sweep(gas, *cache); }, [&cache] { forget_steps(*cache); }});
}
