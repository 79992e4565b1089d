// The settings a run may give its gas, each opt-in: a run that sets none,
// or sets each to its default, is the gas as it always was, byte for byte.
//
//   particles      N, 1 .. 10 000 000 (1000)
//   temperature    the expected T of the starting velocities; none: the
//                  draw as it is, whose expectation is 2500/3
//   height         the piston's starting Ly, 20 .. 300 (300)
//   piston_speed   U, in length units per time unit as the particles see
//                  it, 0 .. 1000; 0 holds the volume (5)
//   piston         truvan or elastic (truvan)
//   measure_every  S, sweeps per measurement, 1 .. 1 000 000 (200), and
//                  few enough that no wall is expected to be hit more than
//                  2 million times in one measurement (below)
//   diameter       D: the particles are hard spheres of diameter D that
//                  collide (2-sim/collisions.h); none: free points (none).
//                  Positive and finite, and small enough that the spheres
//                  fit in the smallest box the run reaches (below)
//
// How each enters the gas is written beside init_gas (2-sim/init.cpp) and
// the particle step (2-sim/step.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "2-sim/gas.h"

namespace particulas {

inline constexpr double kPistonSpeed = 5;  // U of a run that sets none
inline constexpr std::int32_t kMostParticles = 10'000'000;
inline constexpr std::int32_t kMostMeasureEvery = 1'000'000;
// The piston moves U x 0.01 / N a particle step, at most 10 (with N = 1):
// it overshoots the bound 20 by less than one move, or two where the keys
// hold it there, and Ly stays above 0.
inline constexpr double kMostPistonSpeed = 1000;
// The starting velocities are the draw times sqrt(T / (2500/3)); within
// these bounds every one of them is a finite, normal float (none is 0),
// and their squares (summed in double) and the momentum sums of any
// measurement stay finite.
inline constexpr double kLeastTemperature = 1e-30;
inline constexpr double kMostTemperature = 1e30;

// The momentum handed to a wall in a measurement is summed in single
// precision (2-sim/step.cpp), and a float sum of H hits of the sizes a gas
// hands on drifts from the exact sum by about 2e-5 of it at H = 3e5, 1e-4
// at 2e6, 2e-3 at 4e6 and 1.4 % at 1e7, always the same way.  Up to 2e6 it
// stays far below what one measurement can tell (about 1 / sqrt(H)).
inline constexpr double kMostWallHits = 2e6;

// The spheres must fit in the smallest box the run reaches (300 x L x 300,
// L the height where the piston is held, 20 where it moves): each no wider
// than L, and together filling at most half of that box, N pi D^3 / 6 <=
// 0.5 x 300 x L x 300.  A fluid of hard spheres freezes near 0.494 and
// jams near 0.64; long before either, at a tenth or so, the collisions
// resolved between sweeps (a pair moves 0.01 x its speed a sweep into
// each other before it is turned) stop being a good hard-sphere gas, and
// the teacher's guide says where.  The bound only keeps out a box the
// spheres cannot be in at all.
inline constexpr double kMostPacking = 0.5;

// The expected T of the default draw: each component uniform on [-50, 50],
// so the mean of Vx^2 + Vy^2 + Vz^2 is 3 x 100^2 / 12, and T a third of it.
inline constexpr double kDrawTemperature = 2500.0 / 3;

struct GasSettings {
    std::int32_t particles = kParticles;
    std::optional<double> temperature;  // none: the velocities as drawn
    double height = kInitialLy;
    double piston_speed = kPistonSpeed;
    PistonRule piston = PistonRule::truvan;
    std::int32_t measure_every = kMeasureEvery;
    std::optional<double> diameter;  // none: free points, no collisions

    friend bool operator==(const GasSettings&, const GasSettings&) = default;
};

// One bad value: the setting's name, as an option or a page parameter
// names it ("particles", "temperature", "height", "piston-speed",
// "piston", "measure-every", "collisions"), and one line that says what is wrong and
// what is allowed, e.g. "particles is 0: a whole number from 1 to
// 10000000".
struct SettingFault {
    const char* setting;
    std::string message;
};

// Every bad value of `settings`, in the order of the fields; empty when all
// are good.
std::vector<SettingFault> settings_faults(const GasSettings& settings);

// The hits the busiest wall through the origin is expected to take in one
// measurement: each particle comes back to the wall y = 0 every 2 Ly / |Vy|
// time units, a step is 0.01 of one, and the draw's mean |Vy| is 25 s,
// s = sqrt(T / (2500/3)); Ly as low as the piston goes (20 when it moves,
// else the height), and at most one hit a particle step.  The walls x = 0
// and z = 0 (300 away) take fewer.
double busiest_wall_hits(const GasSettings& settings);

// The lowest Ly the piston reaches in a run with these settings: the height
// where it is held, else the bound 20.
double lowest_height(const GasSettings& settings);

// The share of the box at its lowest that the spheres fill:
// N pi D^3 / 6 / (300 x lowest_height x 300).  0 without collisions.
double packing_fraction(const GasSettings& settings);

// True when every setting is its default: the gas is the one a run without
// settings has.
bool default_settings(const GasSettings& settings);

// The piston rules by name: "truvan", "elastic".
const char* piston_rule_name(PistonRule rule);
std::optional<PistonRule> piston_rule_named(std::string_view name);

}  // namespace particulas
