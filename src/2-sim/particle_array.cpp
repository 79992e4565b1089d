/*
 * Owns a gas array's floats in one zeroed, cache-line-aligned block held by a unique_ptr. Each
 * allocation goes through padded(), so the block covers whole lines while size_ keeps the
 * requested count. Copies duplicate the elements, and moves hand over the block and leave the
 * source with size 0.
 */
#include "2-sim/particle_array.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace particulas {

namespace {

constexpr std::size_t kLine = ParticleArray::kAlignment / sizeof(float);  // floats a line

float* allocate(int size) {
    const std::size_t count = ParticleArray::padded(size);
    if (count == 0) return nullptr;
    void* bytes = ::operator new[](count * sizeof(float), std::align_val_t{ParticleArray::kAlignment});
    std::memset(bytes, 0, count * sizeof(float));
    return static_cast<float*>(bytes);
}

}  // namespace

void ParticleArray::Free::operator()(float* floats) const {
    ::operator delete[](floats, std::align_val_t{ParticleArray::kAlignment});
}

std::size_t ParticleArray::padded(int size) {
    const std::size_t count = size > 0 ? static_cast<std::size_t>(size) : 0;
    // Rounds up to whole lines of 16 floats: 1000 gives 1015 / 16 = 63 lines, so 1008 floats; 0
    // stays 0.
    return (count + kLine - 1) / kLine * kLine;
}

ParticleArray::ParticleArray(int count) : floats_(allocate(count)), size_(count > 0 ? count : 0) {}

ParticleArray::ParticleArray(const ParticleArray& other) : ParticleArray(other.size_) {
    std::copy(other.begin(), other.end(), begin());
}

ParticleArray& ParticleArray::operator=(const ParticleArray& other) {
    if (this == &other) return *this;
    // The new block is allocated before the old one is freed, so a failed allocation leaves this
    // array unchanged.
    if (size_ != other.size_) *this = ParticleArray(other.size_);
    std::copy(other.begin(), other.end(), begin());
    return *this;
}

ParticleArray::ParticleArray(ParticleArray&& other) noexcept
    : floats_(std::move(other.floats_)), size_(std::exchange(other.size_, 0)) {}

ParticleArray& ParticleArray::operator=(ParticleArray&& other) noexcept {
    floats_ = std::move(other.floats_);
    size_ = std::exchange(other.size_, 0);
    return *this;
}

}  // namespace particulas
