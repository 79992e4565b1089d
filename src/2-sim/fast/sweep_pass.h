// The fast sweep's vector pass: every particle's three moves by the steps
// its cache has learnt, eight particles at a time, and marks that leave the
// rest to the exact step (2-sim/fast/marked_steps.h).  Called by fast_sweep
// (2-sim/fast/fast_sweep.cpp) once per range of particle steps; why a move it
// makes is the plain step's is arguments 2, 3 and 5 at the top of that file.
//
// Implementations of one contract, equal bit for bit: a portable one in
// plain C++ that the compiler vectorises for whatever machine it builds for
// (arm64, an x86-64 without AVX2), on x86-64 one in AVX2, and in the
// WebAssembly builds one in WebAssembly SIMD.  The sweep takes the best the
// machine has, chosen once; the tests hold each to the plain step and to the
// portable one.
#pragma once

#include <cstdint>

#include "1-num/bit_cast.h"
#include "2-sim/fast/fast_sweep.h"
#include "2-sim/gas.h"

namespace particulas {

inline constexpr int kWords = (kParticles + 63) / 64;

// What the pass leaves to the exact step: bit n of marked[a] (axis a = 0,
// 1, 2: x, y, z) is set when the pass left coordinate a of particle n where
// it was, because its learnt step does not hold for its move (or is
// unknown), or because the move would take it to or above 300 (x, z) or the
// piston's threshold (y).  A move the pass makes lands inside a binade of
// positive floats, so at or below 0 it cannot be: an axis it moved is done,
// since no test of the plain step changes it.
struct PassMarks {
    std::uint64_t marked[3][kWords];
};

namespace pass_detail {

constexpr std::uint32_t kMantissa = 0x007FFFFFu;

inline std::uint32_t bits(float f) { return bit_cast<std::uint32_t>(f); }

// One move by its learnt step where the step holds: pos + delta keeps the
// sign and exponent of `pos` and is not its binade's lower edge (arguments 2
// and 3; an unknown step, NaN, never does).  True when it does not hold and
// the move is left to the exact step.
inline bool move_by_learnt_step(float& pos, const AxisCache& cache, int n) {
    const float from = pos;
    const float to = from + cache.delta[n];
    const std::uint32_t binade = bits(from) >> 23;
    const bool holds = (bits(to) >> 23) == binade && (bits(to) & kMantissa) != 0;
    if (holds) pos = to;
    return !holds;
}

// Particle n alone, as both passes make it: for the first and last particles
// of a range that does not start or end on a multiple of eight.
inline void pass_particle(Gas& gas, const SweepCache& cache, int n, float threshold, PassMarks& marks) {
    float* const pos[3] = {gas.x, gas.y, gas.z};
    const float top[3] = {kBoxExtent, threshold, kBoxExtent};
    for (int a = 0; a < 3; ++a) {
        float to = pos[a][n];
        const bool marked = move_by_learnt_step(to, cache.axis[a], n) || !(to < top[a]);
        if (!marked) pos[a][n] = to;
        marks.marked[a][n / 64] |= std::uint64_t{marked} << (n % 64);
    }
}

}  // namespace pass_detail

// Moves the particles [begin, end) by their learnt steps where those hold
// and marks each of them as above.  The marks must be all 0 in the range;
// nothing outside it is read or written.  `threshold` is a float not above
// any position the piston takes in the range.
using SweepPass = void (*)(Gas& gas, const SweepCache& cache, int begin, int end, float threshold,
                           PassMarks& marks);

void sweep_pass_portable(Gas& gas, const SweepCache& cache, int begin, int end, float threshold,
                         PassMarks& marks);

#if defined(__x86_64__)
// Needs AVX2; `sweep_pass_avx2_usable` says whether this machine has it.
void sweep_pass_avx2(Gas& gas, const SweepCache& cache, int begin, int end, float threshold, PassMarks& marks);
bool sweep_pass_avx2_usable();
#endif

#if defined(__wasm_simd128__)
// The WebAssembly builds are made with SIMD (-msimd128): a runtime that
// loads them has it.
void sweep_pass_simd128(Gas& gas, const SweepCache& cache, int begin, int end, float threshold,
                        PassMarks& marks);
#endif

// The pass this machine runs best, chosen at the first call.
SweepPass best_sweep_pass();

// fast_sweep (2-sim/fast/fast_sweep.h) with the pass given: for the tests and the
// benchmarks, which run every pass the machine has.
bool fast_sweep_with(Gas& gas, SweepCache& cache, SweepPass pass);

}  // namespace particulas
