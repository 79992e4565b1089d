// The vector pass in AVX2, for the x86-64 machines that have it: eight
// particles per instruction, their three coordinates in one go.  The same
// contract as the portable pass (2-sim/fast/sweep_pass.h), lane for lane; only the
// first and last group of a range that does not start or end on a multiple
// of eight goes particle by particle.
#include "2-sim/fast/sweep_pass.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <bit>

namespace particulas {

static_assert(std::endian::native == std::endian::little, "a group of eight particles is one byte of the marks");

namespace {

#define PARTICULAS_AVX2 __attribute__((target("avx2"), always_inline)) inline

// One coordinate of lanes [n, n + 8), as pass_detail::pass_particle: moved
// where the learnt step holds and the move stays below `top`.  The lanes it
// leaves as they were, as one byte.
PARTICULAS_AVX2 std::uint8_t move_axis(float* pos, const AxisCache& cache, int n, __m256 top) {
    const __m256i mantissa = _mm256_set1_epi32(static_cast<int>(pass_detail::kMantissa));
    const __m256 from = _mm256_loadu_ps(pos + n);
    const __m256 to = _mm256_add_ps(from, _mm256_loadu_ps(cache.delta + n));
    const __m256i same_binade = _mm256_cmpeq_epi32(_mm256_srli_epi32(_mm256_castps_si256(from), 23),
                                                   _mm256_srli_epi32(_mm256_castps_si256(to), 23));
    const __m256i edge =
        _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_castps_si256(to), mantissa), _mm256_setzero_si256());
    const __m256 holds = _mm256_castsi256_ps(_mm256_andnot_si256(edge, same_binade));
    const __m256 keeps = _mm256_and_ps(holds, _mm256_cmp_ps(to, top, _CMP_LT_OQ));
    _mm256_storeu_ps(pos + n, _mm256_blendv_ps(from, to, keeps));
    return static_cast<std::uint8_t>(~_mm256_movemask_ps(keeps));
}

}  // namespace

__attribute__((target("avx2"))) void sweep_pass_avx2(Gas& gas, const SweepCache& cache, int begin, int end,
                                                     float threshold, PassMarks& marks) {
    const __m256 far = _mm256_set1_ps(kBoxExtent);
    const __m256 piston = _mm256_set1_ps(threshold);
    // A group of eight is one byte of the sets.
    std::uint8_t* marked[3];
    for (int a = 0; a < 3; ++a) marked[a] = reinterpret_cast<std::uint8_t*>(marks.marked[a]);
    int n = begin;
    for (; n < end && n % 8 != 0; ++n) pass_detail::pass_particle(gas, cache, n, threshold, marks);
    // The arrays' addresses held here: the bytes of the marks may alias the
    // gas, whose arrays would otherwise be looked up again for every group.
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

bool sweep_pass_avx2_usable() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

}  // namespace particulas

#endif
