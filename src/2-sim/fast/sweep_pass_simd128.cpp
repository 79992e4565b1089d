// The vector pass in WebAssembly SIMD, for the browser's and node's builds
// (compiled with -msimd128): four particles per instruction, a group of
// eight in two, their three coordinates in one go.  The same contract as
// the portable pass (2-sim/fast/sweep_pass.h), lane for lane, and the same
// tests as the AVX2 pass's, which it follows step by step; only the first
// and last group of a range that does not start or end on a multiple of
// eight goes particle by particle.  Written out: the portable pass as the
// compiler vectorises it for WebAssembly makes the page's whole sweep about
// 1.4 times as long (bench/README.md, "The browser").
#include "2-sim/fast/sweep_pass.h"

#if defined(__wasm_simd128__)

#include <wasm_simd128.h>

#include <algorithm>
#include <bit>

namespace particulas {

static_assert(std::endian::native == std::endian::little, "a group of eight particles is one byte of the marks");

namespace {

// One coordinate of lanes [0, 4), as pass_detail::move_by_learnt_step:
// moved where the move lies strictly between the binade's lower edge and
// the lesser of its upper edge and `top`.  The lanes it moved, as the low
// four bits.  Nine operations, as the AVX2 pass's: the load, the add, the
// edges (an and, an add, a minimum), two compares, their and, and the
// select.
inline unsigned move_four(float* pos, const float* delta, v128_t top) {
    const v128_t sign_and_exponent = wasm_i32x4_splat(static_cast<int>(pass_detail::kSignAndExponent));
    const v128_t from = wasm_v128_load(pos);
    const v128_t to = wasm_f32x4_add(from, wasm_v128_load(delta));
    const v128_t bottom = wasm_v128_and(from, sign_and_exponent);
    // The pseudo-minimum, pmin(a, b) = b < a ? b : a: with a = top, the
    // lesser edge unless top is a NaN, as pass_detail::ceiling chooses.
    const v128_t ceiling = wasm_f32x4_pmin(top, wasm_f32x4_add(bottom, bottom));
    const v128_t keeps = wasm_v128_and(wasm_f32x4_gt(to, bottom), wasm_f32x4_lt(to, ceiling));
    wasm_v128_store(pos, wasm_v128_bitselect(to, from, keeps));
    return wasm_i32x4_bitmask(keeps);
}

// One coordinate of eight lanes: the lanes it moved, as one byte.
inline std::uint8_t move_axis(float* pos, const float* delta, v128_t top) {
    return static_cast<std::uint8_t>(move_four(pos, delta, top) | move_four(pos + 4, delta + 4, top) << 4);
}

// Group g's three coordinates.
inline void move_group(const pass_detail::PassArrays& arrays, std::size_t g, v128_t far, v128_t piston) {
    const std::size_t n = 8 * g;
    arrays.moved[0][g] = move_axis(arrays.pos[0] + n, arrays.delta[0] + n, far);
    arrays.moved[1][g] = move_axis(arrays.pos[1] + n, arrays.delta[1] + n, piston);
    arrays.moved[2][g] = move_axis(arrays.pos[2] + n, arrays.delta[2] + n, far);
}

}  // namespace

void sweep_pass_simd128(Gas& gas, const SweepCache& cache, int begin, int end, float threshold,
                        PassMarks& marks) {
    const v128_t far = wasm_f32x4_splat(kBoxExtent);
    const v128_t piston = wasm_f32x4_splat(threshold);
    int n = begin;
    for (; n < end && n % 8 != 0; ++n) pass_detail::pass_particle(gas, cache, n, threshold, marks);
    const pass_detail::PassArrays held = pass_detail::pass_arrays(gas, cache, marks);
    // Counted in groups: n is a multiple of 8 here, and not negative.
    const std::size_t groups_end = static_cast<unsigned>(end) / 8;
    std::size_t g = static_cast<unsigned>(n) / 8;
    for (; g < groups_end; ++g) move_group(held, g, far, piston);
    n = std::max(n, static_cast<int>(8 * g));
    for (; n < end; ++n) pass_detail::pass_particle(gas, cache, n, threshold, marks);
}

}  // namespace particulas

#endif
