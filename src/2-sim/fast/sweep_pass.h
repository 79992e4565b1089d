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
#include "2-sim/fast/sweep_cache.h"
#include "2-sim/gas.h"

namespace particulas {

namespace pass_detail {

constexpr std::uint32_t kMantissa = 0x007FFFFFu;
constexpr std::uint32_t kSignAndExponent = 0xFF800000u;

inline std::uint32_t bits(float f) { return bit_cast<std::uint32_t>(f); }

// The bounds a move by the learnt step must stay strictly between, from
// position `from` and below `top`: the move keeps the sign and exponent of
// `from` and is not its binade's lower edge (arguments 2 and 3) exactly when
// it lies above `bottom`, the lower edge 2^E, and below 2^(E+1), read off
// the bits of `from`; the move may also not reach `top`.  For a positive
// normal `from`, the only one a step is ever learnt for, that is the test of
// the binade; for any other it fails or the step is unknown (NaN), and no
// comparison with a NaN holds.  2 * bottom is exact or infinite, never a
// NaN: `bottom` is 0, a power of two or infinite.  `ceiling` is chosen as
// the processor's minimum chooses, the second operand unless the first is
// less, so that a NaN `top` refuses every move in both passes.
inline float binade_bottom(float from) { return bit_cast<float>(bits(from) & kSignAndExponent); }
inline float ceiling(float bottom, float top) {
    const float twice = bottom + bottom;
    return twice < top ? twice : top;
}

// One move by its learnt step where the step holds and stays below `top`.
// True when it does not, and the move is left to the exact step.
inline bool move_by_learnt_step(float& pos, const AxisCache& cache, int n, float top) {
    const float from = pos;
    const float to = from + cache.delta[n];
    const float bottom = binade_bottom(from);
    const bool holds = to > bottom && to < ceiling(bottom, top);
    if (holds) pos = to;
    return !holds;
}

// Particle n alone, as both passes make it: for the first and last particles
// of a range that does not start or end on a multiple of eight.
inline void pass_particle(Gas& gas, const SweepCache& cache, int n, float threshold, PassMarks& marks) {
    float* const pos[3] = {gas.x, gas.y, gas.z};
    const float top[3] = {kBoxExtent, threshold, kBoxExtent};
    for (int a = 0; a < 3; ++a) {
        const bool marked = move_by_learnt_step(pos[a][n], cache.axis[a], n, top[a]);
        marks.moved[a][n / 64] &= ~(std::uint64_t{marked} << (n % 64));
    }
}

// The arrays the vector passes read and write in groups of eight, a group
// one byte of the marks, their addresses held: the bytes of the marks may
// alias the gas, whose arrays would otherwise be looked up again for every
// group.
struct PassArrays {
    float* pos[3];
    const float* delta[3];
    std::uint8_t* moved[3];
};
inline PassArrays pass_arrays(Gas& gas, const SweepCache& cache, PassMarks& marks) {
    const auto bytes = [&marks](int a) { return reinterpret_cast<std::uint8_t*>(marks.moved[a].data()); };
    return {{gas.x, gas.y, gas.z},
            {cache.axis[0].delta, cache.axis[1].delta, cache.axis[2].delta},
            {bytes(0), bytes(1), bytes(2)}};
}

}  // namespace pass_detail

// Moves the particles [begin, end) by their learnt steps where those hold
// and marks each of them (PassMarks, 2-sim/fast/sweep_cache.h).  The cache
// and the marks are sized for the gas's N; the marks must be all ones in
// the range; nothing outside it is read or written.  `threshold` is a float not above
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
