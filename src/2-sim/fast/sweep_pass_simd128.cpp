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

#include <bit>

namespace particulas {

static_assert(std::endian::native == std::endian::little, "a group of eight particles is one byte of the marks");

namespace {

// One coordinate of lanes [n, n + 4), as pass_detail::pass_particle: moved
// where the learnt step holds and the move stays below `top`.  The lanes it
// moved, as the low four bits.
inline unsigned move_four(float* pos, const float* delta, int n, v128_t top) {
    const v128_t mantissa = wasm_i32x4_splat(static_cast<int>(pass_detail::kMantissa));
    const v128_t from = wasm_v128_load(pos + n);
    const v128_t to = wasm_f32x4_add(from, wasm_v128_load(delta + n));
    const v128_t same_binade = wasm_i32x4_eq(wasm_u32x4_shr(from, 23), wasm_u32x4_shr(to, 23));
    const v128_t edge = wasm_i32x4_eq(wasm_v128_and(to, mantissa), wasm_i32x4_splat(0));
    const v128_t keeps = wasm_v128_and(wasm_v128_andnot(same_binade, edge), wasm_f32x4_lt(to, top));
    wasm_v128_store(pos + n, wasm_v128_bitselect(to, from, keeps));
    return wasm_i32x4_bitmask(keeps);
}

// Lanes [n, n + 8): the lanes it leaves as they were, as one byte.
inline std::uint8_t move_axis(float* pos, const AxisCache& cache, int n, v128_t top) {
    const unsigned moved = move_four(pos, cache.delta, n, top) | move_four(pos, cache.delta, n + 4, top) << 4;
    return static_cast<std::uint8_t>(~moved);
}

}  // namespace

void sweep_pass_simd128(Gas& gas, const SweepCache& cache, int begin, int end, float threshold,
                        PassMarks& marks) {
    const v128_t far = wasm_f32x4_splat(kBoxExtent);
    const v128_t piston = wasm_f32x4_splat(threshold);
    // A group of eight is one byte of the sets.
    std::uint8_t* marked[3];
    for (int a = 0; a < 3; ++a) marked[a] = reinterpret_cast<std::uint8_t*>(marks.marked[a]);
    int n = begin;
    for (; n < end && n % 8 != 0; ++n) pass_detail::pass_particle(gas, cache, n, threshold, marks);
    // The arrays' addresses held here, as the AVX2 pass holds them: the bytes
    // of the marks may alias the gas, whose arrays would otherwise be looked
    // up again for every group.
    float* const x = gas.x;
    float* const y = gas.y;
    float* const z = gas.z;
    // Counted in groups: n is a multiple of 8 here, and not negative.
    const auto groups_end = static_cast<unsigned>(end) / 8;
    for (auto g = static_cast<unsigned>(n) / 8; g < groups_end; ++g, n += 8) {
        marked[0][g] = move_axis(x, cache.axis[0], n, far);
        marked[1][g] = move_axis(y, cache.axis[1], n, piston);
        marked[2][g] = move_axis(z, cache.axis[2], n, far);
    }
    for (; n < end; ++n) pass_detail::pass_particle(gas, cache, n, threshold, marks);
}

}  // namespace particulas

#endif
