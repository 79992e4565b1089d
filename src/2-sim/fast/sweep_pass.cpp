// The vector pass in plain C++, for every machine: per axis one loop over
// the particles with no branch in it, which the compiler vectorises, then
// the marks read off its flags eight particles at a time.
#include <algorithm>
#include <bit>
#include <cstring>

#include "2-sim/fast/sweep_pass.h"

namespace particulas {

static_assert(std::endian::native == std::endian::little, "eight flags are read as one little-endian word");

using pass_detail::binade_bottom;
using pass_detail::ceiling;

namespace {

// Of eight flag bytes, bit b of each, gathered into bit l for byte l: the
// multiplication adds each masked bit into the top byte at its lane, and
// no two of the sums meet.
inline std::uint64_t gather_bit(std::uint64_t eight, int b) {
    return (((eight >> b) & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56;
}

// The pass over [begin, end), at most kChunk particles: per particle one
// byte, 1 where marked, then the bytes as bits.
void pass_piece(Gas& gas, const SweepCache& cache, int begin, int end, float threshold, PassMarks& marks) {
    float* const pos[3] = {gas.x, gas.y, gas.z};
    const float top[3] = {kBoxExtent, threshold, kBoxExtent};
    std::uint8_t flags[kChunk];
    for (int a = 0; a < 3; ++a) {
        float* __restrict p = pos[a];
        const float* __restrict delta = cache.axis[a].delta;
        std::uint8_t* __restrict f = flags;
        const float t = top[a];
        // The test of pass_detail::move_by_learnt_step with bitwise
        // operators: all of it is evaluated, and nothing branches.
        for (int n = begin; n < end; ++n) {
            const float from = p[n];
            const float to = from + delta[n];
            const float bottom = binade_bottom(from);
            const unsigned keeps = unsigned{to > bottom} & unsigned{to < ceiling(bottom, t)};
            p[n] = keeps ? to : from;
            f[n - begin] = static_cast<std::uint8_t>(keeps ^ 1u);
        }

        std::uint64_t* const moved = marks.moved[a].data();
        auto mark = [&](int n) { moved[n / 64] &= ~(static_cast<std::uint64_t>(flags[n - begin]) << (n % 64)); };
        int n = begin;
        for (; n < end && n % 8 != 0; ++n) mark(n);
        for (; n + 8 <= end; n += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, flags + (n - begin), sizeof eight);
            moved[n / 64] &= ~(gather_bit(eight, 0) << (n % 64));
        }
        for (; n < end; ++n) mark(n);
    }
}

}  // namespace

void sweep_pass_portable(Gas& gas, const SweepCache& cache, int begin, int end, float threshold,
                         PassMarks& marks) {
    for (int from = begin; from < end; from += kChunk) {
        pass_piece(gas, cache, from, std::min(end, from + kChunk), threshold, marks);
    }
}

// Chosen once: whether the machine has AVX2 does not change while it runs.
SweepPass best_sweep_pass() {
#if defined(__x86_64__)
    static const SweepPass chosen = sweep_pass_avx2_usable() ? sweep_pass_avx2 : sweep_pass_portable;
    return chosen;
#elif defined(__wasm_simd128__)
    return sweep_pass_simd128;
#else
    return sweep_pass_portable;
#endif
}

}  // namespace particulas
