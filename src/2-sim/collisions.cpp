#include "2-sim/collisions.h"

#include <algorithm>

namespace particulas {

namespace {

// The collision of candidate (i, j), i < j, with r = (x, y, z) and
// v = (Vx, Vy, Vz):
//
//   d  = r_i - r_j                                    (separation(), Real)
//   dd = d·d
//   b  = (v_i - v_j)·d                                the approach: b < 0
//   w  = b / dd
//   v_i = v_i - w d,   v_j = v_j + w d                component by component
//
// Every operation runs in `Real` on the stored floats; a vector product
// is summed x, then y, then z; each new velocity component is rounded once,
// to float, when it is stored.  d and dd never round to float.  dd = 0 (the
// centres coincide) is skipped: there is no line of centres.
//
// w d is the part of the relative velocity along d; taking it from v_i and
// giving it to v_j exchanges the two particles' components along d and
// keeps the rest.  Hence, unit masses:
//   momentum  v_i' + v_j' = v_i + v_j for any w;
//   energy    |v_i'|² + |v_j'|² - |v_i|² - |v_j|² = 2 w (w dd - b) = 0.
// Both hold for the d that was computed, whatever its own rounding, so only
// w and the stores err.  In Real w carries a relative error of a few 2^-64
// (b's absolute error is a few 2^-64 |v_i - v_j| |d|), which moves the
// energy by less than 2^-58 |v_i - v_j|².  Each store moves a component by at
// most half a float ulp, 2^-24 of it (2^-150 below 2^-126).  Per collision:
//   |ΔP_axis| <= 2^-24 (|v_i'| + |v_j'|) along that axis, plus ~2^-60 |v|;
//   |ΔE|      <= 2^-23 (1 + 2^-25) (|v_i'|² + |v_j'|²), plus ~2^-58 of the
//                pair's energy:
// 1.2e-7 of the pair's energy at most.  A pair of the starting gas has a
// Σ|v|² of about 5000, so a collision moves the gas's 2.5e6 by 6e-4 at most.
// Rounding to nearest gives each store either sign, so over K collisions
// the sums wander like √K, not K: 1000 particles of diameter 10 make about
// 74000 collisions in 20000 sweeps, which may move Σ|v|² by 2e-5 of itself
// at the very most and move it by some 1e-8 (tests/unit/collisions_test.cpp
// holds every collision to the bound).
//
// Returns whether the pair collided.
bool collide_pair(const Particles& p, const Positions& r, int i, int j) {
    const Separation s = separation(r, i, j);
    if (s.dd == 0) return false;
    const Real b = (static_cast<Real>(p.Vx[i]) - static_cast<Real>(p.Vx[j])) * s.dx +
                   (static_cast<Real>(p.Vy[i]) - static_cast<Real>(p.Vy[j])) * s.dy +
                   (static_cast<Real>(p.Vz[i]) - static_cast<Real>(p.Vz[j])) * s.dz;
    if (!(b < 0)) return false;
    const Real w = b / s.dd;
    p.Vx[i] = static_cast<float>(static_cast<Real>(p.Vx[i]) - w * s.dx);
    p.Vy[i] = static_cast<float>(static_cast<Real>(p.Vy[i]) - w * s.dy);
    p.Vz[i] = static_cast<float>(static_cast<Real>(p.Vz[i]) - w * s.dz);
    p.Vx[j] = static_cast<float>(static_cast<Real>(p.Vx[j]) + w * s.dx);
    p.Vy[j] = static_cast<float>(static_cast<Real>(p.Vy[j]) + w * s.dy);
    p.Vz[j] = static_cast<float>(static_cast<Real>(p.Vz[j]) + w * s.dz);
    return true;
}

}  // namespace

std::int64_t resolve_collisions(const Particles& particles, const std::vector<Pair>& candidates,
                                std::vector<int>* changed) {
    const Positions r{particles.x, particles.y, particles.z, particles.n};
    if (changed != nullptr) changed->clear();
    std::int64_t collisions = 0;
    for (const Pair& pair : candidates) {
        if (!collide_pair(particles, r, pair.i, pair.j)) continue;
        ++collisions;
        if (changed != nullptr) {
            changed->push_back(pair.i);
            changed->push_back(pair.j);
        }
    }
    if (changed != nullptr) {
        std::sort(changed->begin(), changed->end());
        changed->erase(std::unique(changed->begin(), changed->end()), changed->end());
    }
    return collisions;
}

std::int64_t collide(const Particles& particles, const Box& box, double diameter, CollisionScratch& scratch,
                     std::vector<int>* changed) {
    const Positions r{particles.x, particles.y, particles.z, particles.n};
    close_pairs(r, box, diameter, scratch.cells, scratch.candidates);
    return resolve_collisions(particles, scratch.candidates, changed);
}

std::int64_t collide(Gas& gas, double diameter, CollisionScratch& scratch, std::vector<int>* changed) {
    const Particles particles{gas.x, gas.y, gas.z, gas.Vx, gas.Vy, gas.Vz, particle_count(gas)};
    return collide(particles, {kBoxExtent, gas.Ly, kBoxExtent}, diameter, scratch, changed);
}

}  // namespace particulas
