// The collisions between sweeps (2-sim/collisions.h) and their neighbour
// search (2-sim/neighbours.h): the rule on hand-made cases, conservation to
// the rounding the rule's comment derives, the search against a comparison
// of every pair with every other, and a fixed run's end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "2-sim/collisions.h"
#include "tests/support/collision_run.h"

namespace particulas {
namespace {

// Particles in arrays of their own, for any number of them.
struct Swarm {
    std::vector<float> x, y, z, Vx, Vy, Vz;

    explicit Swarm(std::size_t n = 0) : x(n), y(n), z(n), Vx(n), Vy(n), Vz(n) {}
    void add(float px, float py, float pz, float vx, float vy, float vz) {
        x.push_back(px), y.push_back(py), z.push_back(pz);
        Vx.push_back(vx), Vy.push_back(vy), Vz.push_back(vz);
    }
    int n() const { return static_cast<int>(x.size()); }
    Particles particles() { return {x.data(), y.data(), z.data(), Vx.data(), Vy.data(), Vz.data(), n()}; }
    Positions positions() const { return {x.data(), y.data(), z.data(), n()}; }
};

const Box kCube{300, 300, 300};

// Every pair against every other: the definition of the candidates.
std::vector<Pair> every_close_pair(const Positions& p, double diameter) {
    std::vector<Pair> pairs;
    const Real dd = static_cast<Real>(diameter) * static_cast<Real>(diameter);
    for (int i = 0; i < p.n; ++i) {
        for (int j = i + 1; j < p.n; ++j) {
            if (separation(p, i, j).dd < dd) pairs.push_back({i, j});
        }
    }
    return pairs;
}

struct V {
    float x, y, z;
};

struct RuleCase {
    const char* what;
    std::vector<V> at, velocity;  // before
    std::vector<V> after;          // the velocities after one round
    std::int64_t collisions;
    std::vector<int> changed;
};

// Diameter 10.  Each expected value is exact: w and every product are
// exact in Real, except head on (w = -10/9 at 9 apart, 10/dx just inside
// D), where the new components still round to exactly -5 and 5.
TEST(CollisionRule, HandMadeCases) {
    const RuleCase cases[] = {
        {"head on, approaching: they exchange their velocities",
         {{100, 100, 100}, {109, 100, 100}}, {{5, 0, 0}, {-5, 0, 0}}, {{-5, 0, 0}, {5, 0, 0}}, 1, {0, 1}},
        {"head on, receding: nothing", {{100, 100, 100}, {109, 100, 100}}, {{-5, 0, 0}, {5, 0, 0}},
         {{-5, 0, 0}, {5, 0, 0}}, 0, {}},
        {"exactly D apart: not closer than D", {{100, 100, 100}, {110, 100, 100}}, {{5, 0, 0}, {-5, 0, 0}},
         {{5, 0, 0}, {-5, 0, 0}}, 0, {}},
        {"the float just inside D: closer", {{100, 100, 100}, {std::nextafter(110.0f, 0.0f), 100, 100}},
         {{5, 0, 0}, {-5, 0, 0}}, {{-5, 0, 0}, {5, 0, 0}}, 1, {0, 1}},
        {"coincident: no line of centres", {{100, 100, 100}, {100, 100, 100}}, {{5, 0, 0}, {-5, 0, 0}},
         {{5, 0, 0}, {-5, 0, 0}}, 0, {}},
        {"moving at right angles to the line: neither approaching nor receding",
         {{100, 100, 100}, {106, 100, 100}}, {{0, 5, 0}, {0, -5, 3}}, {{0, 5, 0}, {0, -5, 3}}, 0, {}},
        {"oblique: only the components along the line are exchanged", {{100, 100, 100}, {102, 102, 100}},
         {{4, 0, 7}, {0, 0, -1}}, {{2, -2, 7}, {2, 2, -1}}, 1, {0, 1}},
        {"three in a row, numbered left to right: (0, 1) first, then (1, 2)",
         {{100, 100, 100}, {108, 100, 100}, {116, 100, 100}}, {{10, 0, 0}, {0, 0, 0}, {-10, 0, 0}},
         {{0, 0, 0}, {-10, 0, 0}, {10, 0, 0}}, 2, {0, 1, 2}},
        {"the same row numbered right to left: still (0, 1) first, the mirror image",
         {{116, 100, 100}, {108, 100, 100}, {100, 100, 100}}, {{-10, 0, 0}, {0, 0, 0}, {10, 0, 0}},
         {{0, 0, 0}, {10, 0, 0}, {-10, 0, 0}}, 2, {0, 1, 2}},
        {"(0, 2) approached until (0, 1) stopped particle 0: it is left alone",
         {{100, 100, 100}, {104, 96, 100}, {100, 92, 100}}, {{4, -4, 0}, {0, 0, 0}, {0, 0, 0}},
         {{0, 0, 0}, {4, -4, 0}, {0, 0, 0}}, 1, {0, 1}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        Swarm s;
        for (std::size_t i = 0; i < c.at.size(); ++i) {
            s.add(c.at[i].x, c.at[i].y, c.at[i].z, c.velocity[i].x, c.velocity[i].y, c.velocity[i].z);
        }
        CollisionScratch scratch;
        std::vector<int> changed{99};
        EXPECT_EQ(collide(s.particles(), kCube, 10, scratch, &changed), c.collisions);
        EXPECT_EQ(changed, c.changed);
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(s.Vx[i], c.after[i].x) << "particle " << i;
            EXPECT_EQ(s.Vy[i], c.after[i].y) << "particle " << i;
            EXPECT_EQ(s.Vz[i], c.after[i].z) << "particle " << i;
        }
    }
}

TEST(CollisionRule, NoDiameterNoCollision) {
    for (const double diameter : {0.0, -10.0, std::numeric_limits<double>::quiet_NaN()}) {
        Swarm s;
        s.add(100, 100, 100, 5, 0, 0);
        s.add(101, 100, 100, -5, 0, 0);
        CollisionScratch scratch;
        EXPECT_EQ(collide(s.particles(), kCube, diameter, scratch, nullptr), 0) << diameter;
        EXPECT_EQ(s.Vx[0], 5);
    }
}

// Each collision moves the momentum and the energy (Σ|v|², unit masses) of
// its pair by no more than the bound derived beside the rule
// (2-sim/collisions.cpp): per axis 2^-24 (|v_i'| + |v_j'|) along it, and
// 2^-23 (1 + 2^-20) of the pair's energy after.  The margin beyond, 2^-50
// of the pair's speeds and energy before, holds both Real's own rounding
// (about 2^-58 of them) and that of this test's sums in double (2^-51).
// The velocities range over eight orders of magnitude: the bound is
// relative.
TEST(CollisionConservation, EveryCollisionWithinItsRoundingBound) {
    std::mt19937_64 random(2024);
    std::uniform_real_distribution<double> unit(-1, 1);
    CollisionScratch scratch;
    int collided = 0;
    for (int trial = 0; trial < 100000; ++trial) {
        const double scale = std::pow(10.0, std::uniform_int_distribution<int>(-4, 4)(random));
        Swarm s(2);
        s.x[0] = static_cast<float>(150 + 100 * unit(random));
        s.y[0] = static_cast<float>(150 + 100 * unit(random));
        s.z[0] = static_cast<float>(150 + 100 * unit(random));
        s.x[1] = static_cast<float>(s.x[0] + 5.7 * unit(random));
        s.y[1] = static_cast<float>(s.y[0] + 5.7 * unit(random));
        s.z[1] = static_cast<float>(s.z[0] + 5.7 * unit(random));
        for (auto* v : {&s.Vx, &s.Vy, &s.Vz}) {
            for (float& c : *v) c = static_cast<float>(50 * scale * unit(random));
        }
        const Swarm before = s;
        if (collide(s.particles(), kCube, 10, scratch, nullptr) == 0) continue;
        ++collided;

        auto energy = [](const Swarm& w) {
            double e = 0;
            for (int i = 0; i < 2; ++i) {
                e += double{w.Vx[i]} * w.Vx[i] + double{w.Vy[i]} * w.Vy[i] + double{w.Vz[i]} * w.Vz[i];
            }
            return e;
        };
        const double speeds = std::sqrt(energy(before) * 2);  // at least |v_i| + |v_j|
        const double e_bound = 0x1p-23 * (1 + 0x1p-20) * energy(s) + 0x1p-50 * energy(before);
        EXPECT_LE(std::fabs(energy(s) - energy(before)), e_bound) << "trial " << trial;
        for (const auto& [axis, was] : {std::pair{&s.Vx, &before.Vx}, {&s.Vy, &before.Vy}, {&s.Vz, &before.Vz}}) {
            const std::vector<float>& now = *axis;
            const double moved = (double{now[0]} + now[1]) - (double{(*was)[0]} + (*was)[1]);
            const double p_bound = 0x1p-24 * (std::fabs(now[0]) + std::fabs(now[1])) + 0x1p-50 * speeds;
            EXPECT_LE(std::fabs(moved), p_bound) << "trial " << trial;
        }
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(collided, 40000) << "about half the pairs approach";
}

// Random states with the particles the search finds hardest: on the walls,
// a step beyond them, in pairs exactly D apart and a float inside or outside
// it, many in one place.
Swarm hard_state(std::mt19937_64& random, int n, const Box& box, double diameter) {
    Swarm s;
    std::uniform_real_distribution<double> unit(0, 1);
    auto coordinate = [&](double length) {
        switch (std::uniform_int_distribution<int>(0, 9)(random)) {
            case 0: return 0.0f;
            case 1: return static_cast<float>(length);
            case 2: return static_cast<float>(-0.9 * unit(random));           // a step below the wall
            case 3: return static_cast<float>(length + 0.9 * unit(random));  // and above it
            default: return static_cast<float>(length * unit(random));
        }
    };
    while (s.n() < n) {
        const float x = coordinate(box.Lx), y = coordinate(box.Ly), z = coordinate(box.Lz);
        s.add(x, y, z, 0, 0, 0);
        if (s.n() < n && unit(random) < 0.3) {  // a partner at D along x, give or take a float
            const float along = static_cast<float>(x + diameter);
            const int step = std::uniform_int_distribution<int>(-1, 1)(random);
            s.add(step == 0 ? along : std::nextafter(along, step * 1e30f), y, z, 0, 0, 0);
        }
        if (s.n() < n && unit(random) < 0.05) s.add(x, y, z, 0, 0, 0);  // in the same place
    }
    return s;
}

TEST(NeighbourSearch, FindsEveryPairThatACompleteComparisonFinds) {
    std::mt19937_64 random(7);
    const Box boxes[] = {kCube, {300, 20, 300}, {300, 4, 300}, {1, 1, 1}};
    NeighbourScratch scratch;  // one for all, as a run keeps it
    std::vector<Pair> pairs;
    int pairs_seen = 0;
    for (const Box& box : boxes) {
        for (const int n : {2, 40, 500, 1500}) {
            for (const double diameter : {0.37, 2.0, 10.0, 55.5, 400.0}) {
                const Swarm s = hard_state(random, n, box, diameter);
                const std::vector<Pair> expected = every_close_pair(s.positions(), diameter);
                pairs_seen += static_cast<int>(expected.size());
                for (const double side : {0.0, diameter * 1.7, 31.0, 1e9}) {
                    SCOPED_TRACE("box Ly " + std::to_string(box.Ly) + ", " + std::to_string(n) + " particles, D " +
                                 std::to_string(diameter) + ", cells " + std::to_string(side));
                    close_pairs(s.positions(), box, diameter, scratch, pairs, side);
                    ASSERT_EQ(pairs, expected);
                }
            }
        }
    }
    EXPECT_GT(pairs_seen, 10000);
}

// However wrong a position, the grid stays inside its tables and the pairs
// are still those of the complete comparison (a NaN is close to nothing).
TEST(NeighbourSearch, AnyFloatIsPlacedSafely) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max(), tiny = std::numeric_limits<float>::denorm_min();
    const float odd[] = {inf, -inf, nan, big, -big, tiny, -tiny, -0.0f, 1e30f, -1e30f, 1e-30f, 300, 300.5f};
    Swarm s;
    for (const float a : odd) {
        for (const float b : odd) {
            s.add(a, b, 150, 0, 0, 0);
            s.add(150, a, b, 0, 0, 0);
            s.add(b, 150, a, 0, 0, 0);
        }
    }
    NeighbourScratch scratch;
    std::vector<Pair> pairs;
    for (const double diameter : {1e-30, 1.0, 10.0, 1e30}) {
        for (const Box& box : {kCube, Box{0, -1, std::nan("")}, Box{1e300, 1e-300, 300}}) {
            SCOPED_TRACE(diameter);
            close_pairs(s.positions(), box, diameter, scratch, pairs);
            EXPECT_EQ(pairs, every_close_pair(s.positions(), diameter));
        }
    }
}

// The collisions of a state depend on its candidates alone: collide() gives
// the bytes that the rule gives over a complete comparison's candidates,
// round after round of a gas moving on (the search's tables left by each
// round serving the next).
TEST(NeighbourSearch, CollideGivesTheBytesOfTheCompleteComparison) {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<float> place(0, 60), speed(-50, 50);
    Swarm fast(400);
    for (int i = 0; i < fast.n(); ++i) {
        fast.x[i] = place(random), fast.y[i] = place(random), fast.z[i] = place(random);
        fast.Vx[i] = speed(random), fast.Vy[i] = speed(random), fast.Vz[i] = speed(random);
    }
    Swarm slow = fast;
    CollisionScratch scratch;
    std::vector<int> changed, changed_slow;
    std::int64_t collisions = 0;
    for (int round = 0; round < 300; ++round) {
        const std::int64_t made = collide(fast.particles(), {60, 60, 60}, 4, scratch, &changed);
        ASSERT_EQ(made, resolve_collisions(slow.particles(), every_close_pair(slow.positions(), 4), &changed_slow));
        ASSERT_EQ(changed, changed_slow);
        ASSERT_EQ(fast.Vx, slow.Vx);
        ASSERT_EQ(fast.Vy, slow.Vy);
        ASSERT_EQ(fast.Vz, slow.Vz);
        collisions += made;
        for (Swarm* s : {&fast, &slow}) {  // a free flight with walls, the same for both
            for (auto [r, v] : {std::pair{&s->x, &s->Vx}, {&s->y, &s->Vy}, {&s->z, &s->Vz}}) {
                for (int i = 0; i < s->n(); ++i) {
                    (*r)[i] += (*v)[i] * 0.01f;
                    if ((*r)[i] < 0 || (*r)[i] > 60) (*v)[i] = -(*v)[i];
                }
            }
        }
    }
    EXPECT_GT(collisions, 1000);
}

// Once the largest box and number of particles of a run have been seen, a
// round allocates nothing: every table stays where it is.
TEST(NeighbourSearch, MemoryStaysFlatOverARun) {
    auto gas = std::make_unique<Gas>();
    init_gas(*gas, 3);
    const Particles particles{gas->x, gas->y, gas->z, gas->Vx, gas->Vy, gas->Vz, kParticles};
    CollisionScratch scratch;
    collide(particles, {kBoxExtent, gas->Ly, kBoxExtent}, 10, scratch, nullptr);
    const NeighbourScratch& c = scratch.cells;
    const std::vector<const void*> tables = {c.cell.data(), c.first.data(), c.here.data(), c.then.data(),
                                             c.listed.data(), scratch.candidates.data()};
    for (int sweep = 0; sweep < 3000; ++sweep) {  // the piston comes down to 150
        plain_sweep(*gas);
        collide(particles, {kBoxExtent, gas->Ly, kBoxExtent}, 10, scratch, nullptr);
        const std::vector<const void*> now = {c.cell.data(), c.first.data(), c.here.data(), c.then.data(),
                                              c.listed.data(), scratch.candidates.data()};
        ASSERT_EQ(now, tables) << "sweep " << sweep;
    }
}

TEST(CollisionRun, AFixedRunEndsInItsKnownState) {
    const testing::CollisionRun run = testing::collision_run();
    EXPECT_EQ(run.state, testing::kKnownCollisionRun.state);
    EXPECT_EQ(run.collisions, testing::kKnownCollisionRun.collisions);
}

}  // namespace
}  // namespace particulas
