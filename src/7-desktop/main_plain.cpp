// particulas-plain: the same program with the plain particle step, the one
// that defines every move (2-sim/step.h).  The golden runs hold both programs
// to the same files; bench/program_bench.sh times one against the other.
#include "7-desktop/program.h"
#include "2-sim/step.h"

int main(int argc, char** argv) { return particulas::run_program(argc, argv, particulas::plain_sweep); }
