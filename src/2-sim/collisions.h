// Collisions: the particles as hard spheres of one diameter D and equal
// masses, colliding elastically.  Resolved between sweeps, after the sweep
// has moved every particle (and made its measurement, when one fell in it):
//
//   - the candidates are the pairs (i, j), i < j, whose centres are closer
//     than D, judged by the positions alone (2-sim/neighbours.h), which do
//     not change while collisions are resolved;
//   - they are resolved in lexicographic order of (i, j), each with the
//     velocities that the pairs before it left;
//   - a candidate whose particles approach each other exchanges the
//     components of their velocities along the line of their centres; a
//     pair that recedes, or moves at right angles to that line, or whose
//     centres coincide (no line at all), is left as it is.
//
// 2-sim/collisions.cpp writes the rule out with its arithmetic.  A state and
// D decide every bit of the result: the same on every machine, for any way
// the candidates are searched for.
#pragma once

#include <cstdint>
#include <vector>

#include "2-sim/gas.h"
#include "2-sim/neighbours.h"

namespace particulas {

// The particles' arrays, owned by the caller: the positions to read, the
// velocities to change.
struct Particles {
    const float* x = nullptr;
    const float* y = nullptr;
    const float* z = nullptr;
    float* Vx = nullptr;
    float* Vy = nullptr;
    float* Vz = nullptr;
    int n = 0;
};

// Kept between calls, so that a run allocates only while its numbers of
// particles and of candidates reach new heights (the first call, mostly).
struct CollisionScratch {
    NeighbourScratch cells;
    std::vector<Pair> candidates;
};

// One round of collisions for the particles in `box` (where they are after a
// sweep: a wall rule away from it at most, never above the piston; any
// float is handled).  Returns the number of collisions made.  When
// `changed` is given it is replaced by the particles a collision wrote,
// each once, in increasing order: what the fast sweep must forget (a
// velocity may round back to the same float; the particle is listed all
// the same).  A diameter that is not positive makes no collision.
std::int64_t collide(const Particles& particles, const Box& box, double diameter, CollisionScratch& scratch,
                     std::vector<int>* changed);

// A round for the gas as a sweep left it, in its box of 300 x Ly x 300:
// what a run with collisions does after every sweep (6-run/run.h).
std::int64_t collide(Gas& gas, double diameter, CollisionScratch& scratch, std::vector<int>* changed);

// The rule applied to `candidates` as given, in their order: collide's
// second half, for candidates found some other way (the tests' comparison
// of every pair with every other).
std::int64_t resolve_collisions(const Particles& particles, const std::vector<Pair>& candidates,
                                std::vector<int>* changed);

}  // namespace particulas
