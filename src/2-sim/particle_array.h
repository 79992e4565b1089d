// One of the gas's six particle arrays (x, y, z, Vx, Vy, Vz): N floats that
// behave as the fixed array of floats they stand for.  They index and decay
// to a pointer to their first element, so that whatever reads the particles
// through a float* (the sweeps, the box view) reads them as it always has.
//
// Aligned to a cache line and padded with zeros to a whole number of lines:
// the fast sweep reads the particle arrays eight floats at a time, and from
// an aligned start no group of eight straddles two lines (a straddling load
// costs the sweep about a quarter of its vector pass).  The padding is never
// a particle; the size is N.
//
// The floats are allocated when the array is made or given another size,
// and at no other time: a copy onto an array of the same size reuses its
// floats, so the memory of a run stays flat.
#pragma once

#include <cstddef>
#include <memory>

namespace particulas {

class ParticleArray {
public:
    static constexpr std::size_t kAlignment = 64;  // bytes: a cache line

    ParticleArray() = default;
    // `count` floats, all 0.
    explicit ParticleArray(int count);
    ParticleArray(const ParticleArray& other);
    ParticleArray& operator=(const ParticleArray& other);
    // A moved-from array is empty.
    ParticleArray(ParticleArray&& other) noexcept;
    ParticleArray& operator=(ParticleArray&& other) noexcept;

    int size() const { return size_; }
    float* data() { return floats_.get(); }
    const float* data() const { return floats_.get(); }
    // As an array decays: gas.x[n], and gas.x where a float* is wanted.
    operator float*() { return data(); }              // NOLINT: implicit, as an array's decay
    operator const float*() const { return data(); }  // NOLINT: implicit, as an array's decay
    float* begin() { return data(); }
    float* end() { return data() + size_; }
    const float* begin() const { return data(); }
    const float* end() const { return data() + size_; }

    // Floats held, the padding included: `size` rounded up to whole lines.
    static std::size_t padded(int size);

private:
    struct Free {
        void operator()(float* floats) const;
    };
    std::unique_ptr<float[], Free> floats_;
    int size_ = 0;
};

}  // namespace particulas
