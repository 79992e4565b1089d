// The neighbour search of the collisions (2-sim/collisions.h): every pair of
// particles whose centres are closer than the diameter, found through a grid
// of cells in a time linear in the number of particles at a fixed density,
// whatever the diameter.
//
// The search decides nothing.  "Closer than D" is one expression of the
// positions alone, `separation(...).dd < D·D` in `Real`, and the search
// returns exactly the pairs for which it holds, sorted: the same list for
// any grid (close_pairs' `cell_side` says which), the same as a comparison
// of every pair with every other.
#pragma once

#include <cstdint>
#include <vector>

#include "1-num/real.h"

namespace particulas {

// The box: walls at 0 and at Lx, Ly, Lz.  The search only sizes its grid
// with it: particles outside the box (a step's distance past a wall, or any
// finite or infinite float) are found like the others.
struct Box {
    double Lx = 0, Ly = 0, Lz = 0;
};

// The positions of n particles, in arrays owned by the caller.
struct Positions {
    const float* x = nullptr;
    const float* y = nullptr;
    const float* z = nullptr;
    int n = 0;
};

// Two particle numbers, i < j.
struct Pair {
    std::int32_t i = 0, j = 0;
    friend bool operator==(const Pair&, const Pair&) = default;
};

// d = r_i - r_j and d·d, every operation in `Real` from the stored floats,
// the sum taken from x to z: the one definition of a pair's separation.
struct Separation {
    Real dx, dy, dz, dd;
};

inline Separation separation(const Positions& p, int i, int j) {
    Separation s;
    s.dx = static_cast<Real>(p.x[i]) - static_cast<Real>(p.x[j]);
    s.dy = static_cast<Real>(p.y[i]) - static_cast<Real>(p.y[j]);
    s.dz = static_cast<Real>(p.z[i]) - static_cast<Real>(p.z[j]);
    s.dd = s.dx * s.dx + s.dy * s.dy + s.dz * s.dz;
    return s;
}

// What the search keeps between calls, so that it allocates only when the
// particles or the cells of the box outnumber those of every call before
// (the first call, in a run whose box starts at its largest): 8 bytes a
// particle, 5 a cell (at most 4 cells a particle and a million more) and
// 10 KB.
struct NeighbourScratch {
    std::vector<std::uint32_t> cell;    // each particle's cell
    std::vector<std::uint32_t> first;   // each occupied cell's first particle
    std::vector<std::uint8_t> here;     // each cell: 1 where it holds particles; all 0 between rounds
    std::vector<std::uint32_t> then;    // each particle's next in its cell
    std::vector<std::uint64_t> listed;  // the cells a chunk of particles lists to search
};

// Replaces `pairs` with every pair (i, j), i < j, whose separation has
// dd < diameter·diameter (in `Real`), in lexicographic order of (i, j).  A
// diameter that is not positive (or not a number) has no pairs.
//
// The search's cells are as narrow as the diameter allows; `cell_side`
// asks for wider ones, which changes the time taken and never the pairs
// (the tests hold them equal).
void close_pairs(const Positions& positions, const Box& box, double diameter, NeighbourScratch& scratch,
                 std::vector<Pair>& pairs, double cell_side = 0);

}  // namespace particulas
