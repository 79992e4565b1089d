// The pseudo-random generator the initial gas is drawn from: the example of
// the C standard, 15-bit results, seeded with 16 bits.  Its state is a plain
// value owned by whoever draws; nothing is global.
#pragma once

#include <cstdint>

namespace particulas {

struct Random {
    std::uint32_t next = 1;
};

inline void srand(Random& rng, std::uint16_t seed) { rng.next = seed; }

// next = next * 1103515245 + 12345 (mod 2^32); result (next / 65536) mod 32768.
inline int rand(Random& rng) {
    rng.next = rng.next * 1103515245u + 12345u;
    return static_cast<int>((rng.next / 65536u) % 32768u);
}

inline constexpr int kRandMax = 32767;

}  // namespace particulas
