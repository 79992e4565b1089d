// The vector pass in AVX2, for the x86-64 machines that have it: eight
// particles per instruction, their three coordinates in one go.  The same
// contract as the portable pass (2-sim/fast/sweep_pass.h), lane for lane; only the
// first and last group of a range that does not start or end on a multiple
// of eight goes particle by particle.
#include "2-sim/fast/sweep_pass.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <algorithm>
#include <bit>

namespace particulas {

static_assert(std::endian::native == std::endian::little, "a group of eight particles is one byte of the marks");

namespace {

#define PARTICULAS_AVX2 __attribute__((target("avx2"), always_inline)) inline

// One coordinate of eight lanes, as pass_detail::move_by_learnt_step:
// moved where the move lies strictly between the binade's lower edge and
// the lesser of its upper edge and `top`.  The lanes it moved, as one byte.
// Nine vector operations: the load, the add, the edges (an and, an add, a
// minimum), two compares, their and, and the blend.
PARTICULAS_AVX2 std::uint8_t move_axis(float* pos, const float* delta, __m256 top) {
    const __m256 sign_and_exponent =
        _mm256_castsi256_ps(_mm256_set1_epi32(static_cast<int>(pass_detail::kSignAndExponent)));
    const __m256 from = _mm256_loadu_ps(pos);
    const __m256 to = _mm256_add_ps(from, _mm256_loadu_ps(delta));
    const __m256 bottom = _mm256_and_ps(from, sign_and_exponent);
    // The processor's minimum: the second operand unless the first is less.
    const __m256 ceiling = _mm256_min_ps(_mm256_add_ps(bottom, bottom), top);
    const __m256 keeps =
        _mm256_and_ps(_mm256_cmp_ps(to, bottom, _CMP_GT_OQ), _mm256_cmp_ps(to, ceiling, _CMP_LT_OQ));
    _mm256_storeu_ps(pos, _mm256_blendv_ps(from, to, keeps));
    return static_cast<std::uint8_t>(_mm256_movemask_ps(keeps));
}

// Group g's three coordinates.
PARTICULAS_AVX2 void move_group(const pass_detail::PassArrays& arrays, std::size_t g, __m256 far, __m256 piston) {
    const std::size_t n = 8 * g;
    arrays.moved[0][g] = move_axis(arrays.pos[0] + n, arrays.delta[0] + n, far);
    arrays.moved[1][g] = move_axis(arrays.pos[1] + n, arrays.delta[1] + n, piston);
    arrays.moved[2][g] = move_axis(arrays.pos[2] + n, arrays.delta[2] + n, far);
}

}  // namespace

__attribute__((target("avx2"))) void sweep_pass_avx2(Gas& gas, const SweepCache& cache, int begin, int end,
                                                     float threshold, PassMarks& marks) {
    const __m256 far = _mm256_set1_ps(kBoxExtent);
    const __m256 piston = _mm256_set1_ps(threshold);
    int n = begin;
    for (; n < end && n % 8 != 0; ++n) pass_detail::pass_particle(gas, cache, n, threshold, marks);
    const pass_detail::PassArrays held = pass_detail::pass_arrays(gas, cache, marks);
    // Counted in groups: n is a multiple of 8 here, and not negative.  Two
    // groups an iteration, which halves the loop's own instructions.
    const std::size_t groups_end = static_cast<unsigned>(end) / 8;
    std::size_t g = static_cast<unsigned>(n) / 8;
    for (; g + 2 <= groups_end; g += 2) {
        move_group(held, g, far, piston);
        move_group(held, g + 1, far, piston);
    }
    if (g < groups_end) move_group(held, g++, far, piston);
    n = std::max(n, static_cast<int>(8 * g));
    for (; n < end; ++n) pass_detail::pass_particle(gas, cache, n, threshold, marks);
}

bool sweep_pass_avx2_usable() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

}  // namespace particulas

#endif
