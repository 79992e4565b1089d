// The gas laws, measured from the model's own measurements: what a run
// writes to its data files, taken here from the gas right after each
// measurement (the same values).  Every run goes through the public start
// (init_gas with settings) and the sweep the program runs (fast_sweep, which
// sweeps plainly what it does not serve).
//
// The statistics that judge them are in gas_statistics.h.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "2-sim/fast/fast_sweep.h"
#include "2-sim/init.h"
#include "2-sim/measurement.h"
#include "2-sim/settings.h"
#include "tests/physics/gas_statistics.h"

namespace particulas {
namespace {

using testing::Estimate;
using testing::expect_the_same_within;
using testing::mean_of;
using testing::over_runs;
using testing::relative_spread_of;

// What a measurement wrote, with the wall-by-wall values beside it.
struct Measured {
    double Ly, V, P, T, PVT;
    double Pre[3], axis_T[3];
};

// The measurements of a run of `sweeps` sweeps; `gas_at_start`, when
// given, sees the gas as it starts.
std::vector<Measured> run(const GasSettings& settings, int seed, long sweeps,
                          const std::function<void(const Gas&)>& gas_at_start = nullptr) {
    auto gas = std::make_unique<Gas>();
    auto cache = std::make_unique<SweepCache>();
    init_gas(*gas, seed, settings);
    if (gas_at_start) gas_at_start(*gas);
    std::vector<Measured> out;
    for (long s = 0; s < sweeps; ++s) {
        if (!fast_sweep(*gas, *cache)) continue;
        const Gas& g = *gas;
        out.push_back({g.Ly, static_cast<double>(volume(g.Ly)), static_cast<double>(mean_pressure(g)), g.T, g.PVT,
                       {g.Pre_x, g.Pre_y, g.Pre_z}, {g.Tx, g.Ty, g.Tz}});
    }
    return out;
}

// A particle that meets a wall is set onto it, not reflected beyond it:
// it loses the overshoot, on average half a step's way |V| x 0.01 / 2, and
// its next round trip takes half a step longer than 2 L / |V|.  So each
// wall receives its momentum at the rate 2 V^2 / (2 L + |V| x 0.01) per
// particle instead of V^2 / L, a pressure short by |V| x 0.01 / (2 L), and
// over the gas by <|V|^3> x 0.01 / (2 L <V^2>) (6.25e-4 at L = 300 for the
// starting draw, whose <|V|^3> / <V^2> is 37.5).  The shortfall of P.V/T,
// each axis weighted by its temperature, from the gas's own velocities.
double clamp_shortfall(const Gas& gas, double Ly) {
    const ParticleArray* velocities[3] = {&gas.Vx, &gas.Vy, &gas.Vz};
    const double extent[3] = {300, Ly, 300};
    double squares_all = 0, short_all = 0;
    for (int a = 0; a < 3; ++a) {
        double cubes = 0, squares = 0;
        for (const float v : *velocities[a]) {
            cubes += std::fabs(double{v} * v * v);
            squares += double{v} * v;
        }
        squares_all += squares;
        short_all += cubes * kTimeStep / (2 * extent[a]);
    }
    return short_all / squares_all;
}

GasSettings held(double height) {
    GasSettings settings;
    settings.piston_speed = 0;
    settings.height = height;
    return settings;
}

// Charles and Gay-Lussac: with the volume held, P / T is the same at every
// temperature, N / V.  Eight runs of 6000 sweeps (30 measurements) at each
// T.  The theory is P = N T / V short by the clamp's shortfall; the three
// temperatures' P / T agree within 2 %, and the runs resolve that: the
// ratio's 4 standard errors are below it.
TEST(GasLaws, AtAHeldVolumePOverTIsTheSameAtEveryTemperature) {
    const double temperatures[] = {200, 800, 3200};
    const int kRuns = 8;
    std::vector<Estimate> per_T;
    for (double T : temperatures) {
        SCOPED_TRACE("T " + std::to_string(T));
        GasSettings settings = held(150);
        settings.temperature = T;
        std::vector<double> p_over_t, expected;
        for (int seed = 1; seed <= kRuns; ++seed) {
            double shortfall = 0;
            const auto measured = run(settings, seed, 6000, [&](const Gas& g) { shortfall = clamp_shortfall(g, 150); });
            ASSERT_GE(measured.size(), 20u);
            p_over_t.push_back(mean_of(measured, [](const Measured& m) { return m.P / m.T; }));
            expected.push_back(kParticles / static_cast<double>(volume(150)) * (1 - shortfall));
        }
        const Estimate e = over_runs(p_over_t);
        const Estimate theory = over_runs(expected);
        EXPECT_NEAR(e.mean, theory.mean, 4 * e.se) << "P / T against N (1 - shortfall) / V";
        per_T.push_back(e);
    }
    expect_the_same_within(per_T, 0.02);
}

// Avogadro: with the volume and the temperature held, P is proportional to
// N.  A gas of N particles drawn at T has a T of its own, off the asked one
// by sqrt(4/5) / sqrt(3N) (3.3 % at N = 250), so P is compared per particle
// at the T each gas has: P V / (N T), the same for N = 250, 1000 and 4000
// within 2 %, each from six runs of 4000 sweeps (20 measurements).
TEST(GasLaws, AtAHeldVolumeAndTemperaturePIsProportionalToN) {
    const int counts[] = {250, 1000, 4000};
    std::vector<Estimate> per_N;
    for (int N : counts) {
        SCOPED_TRACE("N " + std::to_string(N));
        GasSettings settings = held(150);
        settings.temperature = 800;
        settings.particles = N;
        std::vector<double> per_particle, mean_T;
        for (int seed = 1; seed <= 6; ++seed) {
            const auto measured = run(settings, seed, 4000);
            ASSERT_GE(measured.size(), 20u);
            per_particle.push_back(mean_of(measured, [N](const Measured& m) { return m.P * m.V / (N * m.T); }));
            mean_T.push_back(mean_of(measured, [](const Measured& m) { return m.T; }));
        }
        const Estimate e = over_runs(per_particle);
        EXPECT_NEAR(e.mean, 1, 0.01) << "P V / (N T) is 1 up to the clamp's 0.1 %";
        EXPECT_NEAR(over_runs(mean_T).mean, 800, 800 * 4 * std::sqrt(0.8 / (3.0 * N)) / std::sqrt(6.0));
        per_N.push_back(e);
    }
    expect_the_same_within(per_N, 0.02);
}

// Fluctuations: the pressure of one measurement is the momentum of the hits
// in it, a sum over N particles each of which hits or not as its phase
// falls, so its variance grows as N and its mean as N: the relative spread
// of P between measurements falls as N^-1/2.  Measured every 20 sweeps
// (fewer hits, a larger spread to measure) over 120 measurements for N
// from 100 to 10 000, held at 150; the log-log slope fitted per seed, and
// its mean over four seeds within 0.08 of -0.5 (the four seeds' standard
// error, times 4, below that).
TEST(GasLaws, TheSpreadOfThePressureFallsAsOneOverRootN) {
    const int counts[] = {100, 300, 1000, 3000, 10000};
    std::vector<double> slopes;
    for (int seed = 1; seed <= 4; ++seed) {
        std::vector<double> x, y;
        for (int N : counts) {
            GasSettings settings = held(150);
            settings.particles = N;
            settings.measure_every = 20;
            const auto measured = run(settings, seed, 20 * 120);
            x.push_back(std::log(N));
            y.push_back(std::log(relative_spread_of(measured, [](const Measured& m) { return m.P; })));
        }
        slopes.push_back(testing::slope_of(x, y));
    }
    const Estimate slope = over_runs(slopes);
    EXPECT_NEAR(slope.mean, -0.5, 0.08);
    EXPECT_LT(4 * slope.se, 0.08) << "the runs are too short to tell the slope to 0.08";
}

// Adiabatic compression with the elastic piston, from 300 down to 40 at the
// default speed: T rises at every measurement, and since only the y motion
// is compressed (no collisions share it out) Ty Ly^2 stays within 6 % of
// its value at Ly 250 all the way down (the adiabat of each particle's
// bounce; 2-sim/step.cpp).  The departure is not noise but the piston's
// speed (5) against the particles' (|Vy| about 25): the bounce is not quite
// slow, and the few slower than the piston ride it (2.8 % at most in this
// run).  At 40, T is the adiabat's (Tx + Tz + Ty (250/40)^2) / 3, within
// the same 6 % (2.4 %), and 18.5 times the first measurement's, at 290.
// The default piston, for contrast, compresses the same gas without
// heating it: within 0.5 % (828.6 to 827.5).
TEST(GasLaws, TheElasticPistonCompressesAlongTheAdiabat) {
    GasSettings settings;
    settings.piston = PistonRule::elastic;
    const long down_to_40 = static_cast<long>((300 - 40) / (settings.piston_speed * kTimeStep));
    const auto measured = run(settings, 1, down_to_40);
    ASSERT_GE(measured.size(), 26u);
    const Measured* at_250 = nullptr;  // a measurement every 10 units of Ly: 290, 280, ...
    for (const Measured& m : measured) {
        if (std::fabs(m.Ly - 250) < 0.5) at_250 = &m;
    }
    ASSERT_NE(at_250, nullptr);
    const double invariant = at_250->axis_T[1] * at_250->Ly * at_250->Ly;
    for (std::size_t i = 0; i < measured.size(); ++i) {
        const Measured& m = measured[i];
        SCOPED_TRACE("Ly " + std::to_string(m.Ly));
        if (i > 0) {
            EXPECT_GT(m.T, measured[i - 1].T) << "compression heats";
        }
        if (m.Ly > 250.5 || m.Ly < 39.5) continue;
        EXPECT_NEAR(m.axis_T[1] * m.Ly * m.Ly / invariant, 1, 0.06);
    }
    const Measured& last = measured.back();
    ASSERT_NEAR(last.Ly, 40, 0.06);
    const double adiabat = (at_250->axis_T[0] + at_250->axis_T[2] + invariant / (last.Ly * last.Ly)) / 3;
    EXPECT_NEAR(last.T / adiabat, 1, 0.06);
    EXPECT_GT(last.T / measured.front().T, 15);

    settings.piston = PistonRule::truvan;
    const auto truvan = run(settings, 1, down_to_40);
    EXPECT_NEAR(truvan.back().T / truvan.front().T, 1, 0.005);
}

// Why P.V/T of a default run falls some 0.5 % short of N.  Two causes,
// each measured:
//  - The clamp at the walls (clamp_shortfall): it lengthens each round trip
//    by half a step.  Held at 300, P.V/T is short of N by the shortfall it
//    predicts from the gas's velocities: in these six runs of 50000 sweeps
//    0.99933 +- 0.00012 of N against the predicted 0.99938.
//  - The moving piston: the momentum reaching the wall y = 0 tells of the
//    piston where it stood half a round trip before (2 Ly / |Vy| is some 12
//    time units, in which the piston moves 60), so P_y lags the volume: low
//    while it shrinks, high while it grows (0.93 and 1.04 of N Ty / V over
//    ten runs of 100000 sweeps), and on the whole low: 0.9814 of it here,
//    0.997 at a fifth of the speed.  The walls x = 0 and z = 0
//    know nothing of the piston: their P_x V / Tx is the held run's, to the
//    rounding of Ly.
// So the default run's P.V/T, 0.99331 +- 0.00014 of N here (0.99473 over
// ten runs of 100000 sweeps), is short mostly by the lag on the wall y = 0;
// the clamp is a tenth of it.
TEST(GasLaws, PvtFallsShortOfNByTheClampAndTheMovingPiston) {
    const int kRuns = 6;
    const long kSweeps = 50000;
    std::vector<double> held_pvt, predicted, moving_pvt, moving_y, held_x, moving_x;
    for (int seed = 1; seed <= kRuns; ++seed) {
        double shortfall = 0;
        const auto still = run(held(300), seed, kSweeps, [&](const Gas& g) { shortfall = clamp_shortfall(g, 300); });
        const auto moving = run(GasSettings{}, seed, kSweeps);
        held_pvt.push_back(mean_of(still, [](const Measured& m) { return m.PVT / kParticles; }));
        predicted.push_back(1 - shortfall);
        moving_pvt.push_back(mean_of(moving, [](const Measured& m) { return m.PVT / kParticles; }));
        auto wall = [](int a) {
            return [a](const Measured& m) { return m.Pre[a] * m.V / (kParticles * m.axis_T[a]); };
        };
        moving_y.push_back(mean_of(moving, wall(1)));
        held_x.push_back(mean_of(still, wall(0)));
        moving_x.push_back(mean_of(moving, wall(0)));
    }
    const Estimate still = over_runs(held_pvt), clamp = over_runs(predicted);
    EXPECT_NEAR(still.mean, clamp.mean, 4 * still.se) << "held: the clamp's shortfall";
    EXPECT_GT(1 - still.mean, 4 * still.se) << "held: short of N at all";
    const Estimate moving = over_runs(moving_pvt), y = over_runs(moving_y);
    EXPECT_GT(1 - moving.mean, 4 * (1 - clamp.mean) + 4 * moving.se) << "moving: short by more than the clamp";
    EXPECT_LT(y.mean, clamp.mean - 0.01) << "the wall y = 0 lags the moving piston";
    for (int r = 0; r < kRuns; ++r) EXPECT_NEAR(moving_x[r], held_x[r], 1e-6) << "the wall x = 0 sees no piston";
}

}  // namespace
}  // namespace particulas
