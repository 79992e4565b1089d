/*
 * Sizes the sweep's cache and makes it forget, by overwriting learnt steps with NaN and clearing
 * rider bits. Forgetting never touches the gas; it only sends coordinates back to the exact step,
 * which learns them anew. In checking builds a sealed copy of the particles is compared bit for
 * bit with the gas, and a write that was not forgotten aborts the run.
 */
#include "2-sim/fast/sweep_cache.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace particulas {

namespace {

// NaN needs no flag of its own: position plus NaN fails both comparisons of the pass, so the
// coordinate stays put and is marked.
constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();

// Rounds up: 64 particles take one word, 65 take two, 0 none.
std::size_t words_for(int particles) { return (static_cast<std::size_t>(particles) + 63) / 64; }

}  // namespace

PassMarks::PassMarks(int particles) {
    for (auto& axis : moved) axis.assign(words_for(particles), ~std::uint64_t{0});
}

// The records stay in place; with in_chunk zero none of them counts as held.
void drop_riders(Riders& riders) {
    std::fill(riders.listed.begin(), riders.listed.end(), 0);
    std::fill(riders.in_chunk.begin(), riders.in_chunk.end(), 0);
    riders.count = 0;
    riders.held = 0;
}

void forget_steps(SweepCache& cache) {
    for (AxisCache& axis : cache.axis) std::fill(axis.delta.begin(), axis.delta.end(), kUnknown);
    drop_riders(cache.riders);
#if defined(PARTICULAS_CHECK_STEPS)
    cache.sealed = false;
#endif
}

// Forgetting the same particle twice is harmless, since count falls only if the bit was still set.
// Its record stays, so held is unchanged. Particle 70 is bit 6 of word 1.
void forget_particle(SweepCache& cache, int n) {
    if (n < 0 || n >= cache.particles) return;
    for (AxisCache& axis : cache.axis) axis.delta[n] = kUnknown;
    std::uint64_t& word = cache.riders.listed[static_cast<std::size_t>(n) / 64];
    const std::uint64_t bit = std::uint64_t{1} << (n % 64);
    cache.riders.count -= (word & bit) != 0;
    word &= ~bit;
#if defined(PARTICULAS_CHECK_STEPS)
    cache.forgotten[static_cast<std::size_t>(n)] = true;
#endif
}

void forget_particles(SweepCache& cache, std::span<const int> particles) {
    for (const int n : particles) forget_particle(cache, n);
}

void resize_cache(SweepCache& cache, int particles) {
    cache.particles = particles;
    for (AxisCache& axis : cache.axis) axis.delta = ParticleArray(particles);
    cache.riders.listed.assign(words_for(particles), 0);
    cache.riders.records.assign(static_cast<std::size_t>(particles), Rider{});
    // One entry per started chunk: 2049 particles give two.
    cache.riders.in_chunk.assign((static_cast<std::size_t>(particles) + kChunk - 1) / kChunk, 0);
    cache.marks = PassMarks(particles);
#if defined(PARTICULAS_CHECK_STEPS)
    for (ParticleArray& array : cache.left) array = ParticleArray(particles);
    cache.forgotten.assign(static_cast<std::size_t>(particles), false);
#endif
    // Must come last, as it fills the arrays just made with NaN.
    forget_steps(cache);
}

#if defined(PARTICULAS_CHECK_STEPS)

namespace {

std::array<const float*, 6> particle_arrays(const Gas& gas) { return {gas.x, gas.y, gas.z, gas.Vx, gas.Vy, gas.Vz}; }

// The first particle written since the last sweep and not forgotten, or -1.
int first_unforgotten_write(const Gas& gas, const SweepCache& cache) {
    const auto arrays = particle_arrays(gas);
    const auto bytes = sizeof(float) * static_cast<std::size_t>(particle_count(gas));
    for (int a = 0; a < 6; ++a) {
        // Equal arrays are passed over whole; particles are searched one by one only after a
        // difference.
        if (std::memcmp(cache.left[a].data(), arrays[a], bytes) == 0) continue;
        for (int n = 0; n < particle_count(gas); ++n) {
            const bool written = std::memcmp(&cache.left[a][n], &arrays[a][n], sizeof(float)) != 0;
            if (written && !cache.forgotten[static_cast<std::size_t>(n)]) return n;
        }
    }
    return -1;
}

}  // namespace

void check_steps_rule(const Gas& gas, const SweepCache& cache) {
    if (!cache.sealed) return;
    const int n = first_unforgotten_write(gas, cache);
    if (n < 0) return;
    std::fprintf(stderr,
                 "particulas: particle %d was written between two sweeps, and the sweep's learnt steps were not "
                 "forgotten (forget_steps, forget_particle): the next sweep could go wrong\n",
                 n);
    std::abort();
}

// Clearing the forgotten flags goes with the new copy: they excuse only writes made after it.
void seal_steps(const Gas& gas, SweepCache& cache) {
    const auto arrays = particle_arrays(gas);
    for (int a = 0; a < 6; ++a) std::copy(arrays[a], arrays[a] + particle_count(gas), cache.left[a].data());
    std::fill(cache.forgotten.begin(), cache.forgotten.end(), false);
    cache.sealed = true;
}

#endif

}  // namespace particulas
