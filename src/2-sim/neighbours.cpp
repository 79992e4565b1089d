#include "2-sim/neighbours.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace particulas {

// Why the grid finds every pair that is closer than D, and each once.
//
// 1. A pair with dd < D·D in Real is less than D(1 + 2^-61) apart.  Every
//    operation of dd rounds a nonnegative value (a float's extended
//    difference, its square, a sum of squares) by at most 2^-64 of it, so
//    the computed dd is at least (1 - 2^-61) times the true squared
//    distance; D·D is at most 2^-64 above D².  Extended precision neither
//    overflows nor underflows on squares of floats and doubles.
// 2. Along each axis the grid has n <= 4096 cells of side h = L/n >=
//    D(1 + 2^-8).  A particle's place along it is c = p·(n/L) in float,
//    clamped to [0, n) (a NaN to 0), and its cell is floor(c).  A place
//    below 0 or above n + 1 clamps to the first or the last cell, as does
//    the place of any particle less than a cell from it; elsewhere
//    |c| <= n + 1, and c (two roundings of 2^-24) is within 2^-10 of its
//    exact value.  So two particles closer than D have clamped places less
//    than (D/h)(1 + 2^-61) + 2^-9 < 1 apart: their cells are the same or
//    neighbours along every axis.
// 3. The cells are numbered z slowest, x fastest, inside a border of empty
//    cells, so that every neighbour of a cell of the grid is a cell.  Each
//    particle is compared with the particles after it in its own cell, and
//    with those of the thirteen neighbours that come after its cell: the
//    next cell along x, the three cells around x of the row ahead in y, and
//    the nine cells of the three rows ahead in z.  Of a pair in
//    neighbouring cells the particle in the cell that comes first sees the
//    other, which does not look back: each pair is compared once.
// 4. A comparison first takes dd in double, within 2^-50 of the true value
//    (no overflow or underflow either), and only a pair that passes
//    dd < D·D·(1 + 2^-40) in double, a margin far beyond both roundings,
//    is judged in Real.  The double test only saves time; the Real test
//    decides.
//
// The search is built for what it mostly finds: nothing.  At the densities
// collisions run at a cell as narrow as the diameter holds a particle now
// and then (1 in 25 for 1000 particles of diameter 10 in 300³), and
// whether a particle has a neighbour at all is a toss-up that a processor
// cannot guess, so the search guesses as little as it can.  It keeps a byte
// a cell, 1 where the cell holds particles, and reads a row of three cells
// ahead with one read of four bytes; each particle lists the rows ahead
// that hold anyone without a branch, and only those are searched, through a
// table giving each occupied cell's first particle and a chain to the
// others.  No sort, and no pass over the cells: the bytes are set for the
// particles and cleared for them again at the end of the round.

namespace {

constexpr double kWiderThanDiameter = 1 + 1.0 / 256;  // 2. above
constexpr std::int64_t kMostCellsAlongAxis = 4096;      // 2. above
constexpr double kFilterMargin = 1 + 0x1p-40;          // 4. above

// The tables have at most 4 cells a particle, and a million more, 5 bytes
// a cell: cell numbers fit 31 bits.
constexpr std::int64_t kMostCellsPerParticle = 4;
constexpr std::int64_t kCellsBesides = std::int64_t{1} << 20;
constexpr std::int64_t kMostCells = std::int64_t{1} << 31;

// One axis of the grid: n cells numbered 1 .. n, inside the border cells 0
// and n + 1.
struct Axis {
    int n = 1;
    float per = 0;  // cells per unit of length: 0 for a single cell
    float top = 0;  // the largest place: the float below n

    Axis(double length, double side) {
        const double cells = std::floor(length / side);
        if (cells >= 1 && std::isfinite(cells)) n = static_cast<int>(std::min(cells, double(kMostCellsAlongAxis)));
        if (n > 1) per = static_cast<float>(n / length);
        top = std::nextafter(static_cast<float>(n), 0.0f);
    }

    // The cell along this axis, 1 .. n, of place p: plain float operations,
    // which the compiler makes vector loops in Grid::place().
    std::uint32_t cell(float p) const {
        float c = p * per;
        c = c > 0 ? c : 0;  // a NaN too
        c = c < top ? c : top;
        return static_cast<std::uint32_t>(static_cast<int>(c) + 1);
    }
};

struct Grid {
    Axis x, y, z;
    std::uint32_t row() const { return static_cast<std::uint32_t>(x.n + 2); }
    std::uint32_t layer() const { return row() * static_cast<std::uint32_t>(y.n + 2); }
    std::int64_t cells() const { return std::int64_t{layer()} * (z.n + 2); }

    // Each particle's cell number, an axis at a time.
    void place(const Positions& p, std::uint32_t* cell) const {
        const std::size_t n = static_cast<std::size_t>(p.n);
        const Axis ax = x, ay = y, az = z;
        const std::uint32_t r = row(), l = layer();
        for (std::size_t i = 0; i < n; ++i) cell[i] = ax.cell(p.x[i]);
        for (std::size_t i = 0; i < n; ++i) cell[i] += ay.cell(p.y[i]) * r;
        for (std::size_t i = 0; i < n; ++i) cell[i] += az.cell(p.z[i]) * l;
    }
};

// Cells as narrow as the diameter allows, or as `cell_side` asks, and no
// more of them than the table may have.
Grid choose_grid(const Box& box, int n, double diameter, double cell_side) {
    double side = std::max(diameter * kWiderThanDiameter, cell_side);
    const std::int64_t most = std::min(kMostCellsPerParticle * n + kCellsBesides, kMostCells);
    for (;;) {
        const Grid g{Axis(box.Lx, side), Axis(box.Ly, side), Axis(box.Lz, side)};
        if (g.cells() <= most) return g;
        side *= 1.25;
    }
}

// Judges the pairs the double test lets through, in Real.
class Judge {
public:
    Judge(const Positions& p, double diameter, std::vector<Pair>& pairs)
        : p_(p), dd_(static_cast<Real>(diameter) * static_cast<Real>(diameter)),
          filter_(diameter * diameter * kFilterMargin), pairs_(pairs) {}

    void operator()(std::uint32_t a, std::uint32_t b) const {
        const double dx = static_cast<double>(p_.x[b]) - p_.x[a], dy = static_cast<double>(p_.y[b]) - p_.y[a],
                     dz = static_cast<double>(p_.z[b]) - p_.z[a];
        if (!(dx * dx + dy * dy + dz * dz < filter_)) return;
        const int i = static_cast<int>(std::min(a, b)), j = static_cast<int>(std::max(a, b));
        if (separation(p_, i, j).dd < dd_) pairs_.push_back({i, j});
    }

private:
    const Positions& p_;
    const Real dd_;
    const double filter_;
    std::vector<Pair>& pairs_;
};

// The particles of each cell, as a chain: where here[c] is 1, first[c] is
// one plus the number of one of them, and then[a + 1] is one plus the
// number of the next after particle a (0: none).  first[c] means nothing
// where here[c] is 0; `here` is left all 0 after every round, so that it
// never needs clearing.
class Cells {
public:
    Cells(const Positions& p, const Grid& g, NeighbourScratch& s) : s_(s), n_(static_cast<std::size_t>(p.n)) {
        s.cell.resize(n_);
        std::uint32_t* const cell = s.cell.data();
        g.place(p, cell);
        const std::size_t cells = static_cast<std::size_t>(g.cells());
        if (s.first.size() < cells) s.first.resize(cells);
        if (s.here.size() < cells + 4) s.here.resize(cells + 4, 0);
        s.then.resize(n_ + 1);
        std::uint32_t* const first = s.first.data();
        std::uint32_t* const then = s.then.data();
        std::uint8_t* const here = s.here.data();
        for (std::size_t a = 0; a < n_; ++a) {
            const std::uint32_t c = cell[a];
            then[a + 1] = here[c] != 0 ? first[c] : 0;
            first[c] = static_cast<std::uint32_t>(a + 1);
            here[c] = 1;
        }
    }
    ~Cells() {
        const std::uint32_t* const cell = s_.cell.data();
        std::uint8_t* const here = s_.here.data();
        for (std::size_t a = 0; a < n_; ++a) here[cell[a]] = 0;
    }
    Cells(const Cells&) = delete;
    Cells& operator=(const Cells&) = delete;

private:
    NeighbourScratch& s_;
    std::size_t n_;
};

// Each particle against the particles after it in its cell and those of the
// thirteen neighbours ahead (3. above), a chunk of particles at a time: the
// four rows of three cells ahead and the next cell along x are read, one
// read of `here` each, and those that hold anyone listed without a branch;
// then the listed ones are searched.
class Walk {
public:
    static constexpr std::uint32_t kChunk = 256;
    static constexpr int kRows = 4;
    static constexpr std::size_t kListed = kChunk * (kRows + 1);

    Walk(NeighbourScratch& s, const Grid& g, const Judge& judge)
        : cell_(s.cell.data()), first_(s.first.data()), here_(s.here.data()), then_(s.then.data()),
          listed_(s.listed.data()), judge_(judge) {
        const std::uint8_t mask[4] = {0xFF, 0xFF, 0xFF, 0};
        std::memcpy(&first_three_, mask, sizeof first_three_);
        const std::uint32_t row = g.row(), layer = g.layer();
        rows_[0] = row - 1;
        rows_[1] = layer - row - 1;
        rows_[2] = layer - 1;
        rows_[3] = layer + row - 1;
    }

    // Particles `begin` .. `end` - 1, at most kChunk.  A listing is the
    // particle and the first of the cells to search: its own (which means
    // the rest of it and the next along x), or a row of three.
    void chunk(std::uint32_t begin, std::uint32_t end) const {
        std::size_t count = 0;
        for (std::uint32_t a = begin; a < end; ++a) {
            const std::uint32_t c = cell_[a];
            listed_[count] = std::uint64_t{a} << 32 | c;
            count += (then_[a + 1] | here_[c + 1]) != 0;
            for (int r = 0; r < kRows; ++r) {
                listed_[count] = std::uint64_t{a} << 32 | (c + rows_[r]);
                count += three(c + rows_[r]) != 0;
            }
        }
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint32_t a = static_cast<std::uint32_t>(listed_[k] >> 32);
            const std::uint32_t c = static_cast<std::uint32_t>(listed_[k]);
            if (c == cell_[a]) {
                for (std::uint32_t b = then_[a + 1]; b != 0; b = then_[b]) judge_(a, b - 1);
                search(a, c + 1);
            } else {
                search(a, c);
                search(a, c + 1);
                search(a, c + 2);
            }
        }
    }

private:
    // Whether any of cells c, c + 1, c + 2 holds a particle: their three
    // bytes of `here` in one read.
    std::uint32_t three(std::uint32_t c) const {
        std::uint32_t bytes;
        std::memcpy(&bytes, here_ + c, sizeof bytes);
        return bytes & first_three_;
    }

    // a against the particles of cell c.
    void search(std::uint32_t a, std::uint32_t c) const {
        for (std::uint32_t b = here_[c] != 0 ? first_[c] : 0; b != 0; b = then_[b]) judge_(a, b - 1);
    }

    const std::uint32_t* cell_;
    const std::uint32_t* first_;
    const std::uint8_t* here_;
    const std::uint32_t* then_;
    std::uint64_t* listed_;
    const Judge& judge_;
    std::uint32_t first_three_;  // the first three bytes of a word in memory
    std::uint32_t rows_[kRows];
};

}  // namespace

void close_pairs(const Positions& positions, const Box& box, double diameter, NeighbourScratch& scratch,
                 std::vector<Pair>& pairs, double cell_side) {
    pairs.clear();
    if (!(diameter > 0) || positions.n < 2) return;
    const Grid grid = choose_grid(box, positions.n, diameter, cell_side);
    const Cells cells(positions, grid, scratch);
    const Judge judge(positions, diameter, pairs);
    scratch.listed.resize(Walk::kListed);
    const Walk walk(scratch, grid, judge);
    const std::uint32_t n = static_cast<std::uint32_t>(positions.n);
    for (std::uint32_t begin = 0; begin < n; begin += Walk::kChunk) walk.chunk(begin, std::min(begin + Walk::kChunk, n));
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        return a.i != b.i ? a.i < b.i : a.j < b.j;
    });
}

}  // namespace particulas
