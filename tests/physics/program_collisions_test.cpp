// Hard spheres (--collisions D) as a class meets them, judged from the
// program's own files: the velocity histogram H writes (VEL_n.DAT) and the
// table (--table), with the statistics of gas_statistics.h (means over
// seeds; a claim holds where it holds by 4 standard errors of the spread
// between seeds) and, for the shape of a distribution, a test of its own.
//
//   - A gas held at one volume forgets its flat start: after 20 000 sweeps
//     its y velocities are the Gaussian of its T, while free particles
//     keep the flat start for ever.
//   - The collision rate is the kinetic theory's, sqrt(2) n pi D^2 <v>
//     for a dilute gas, and with the dense gas's and the box's corrections
//     for a denser one.
//   - Compressed slowly by the elastic piston, the gas shares the work
//     among the three axes and follows the adiabat T V^(2/3) = constant,
//     where free particles heat along y alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "tests/physics/gas_statistics.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_fields.h"

namespace particulas {
namespace {

using testing::Estimate;
using testing::mean_of;
using testing::over_runs;

constexpr int kBins = 200;  // VEL_n.DAT: bin j holds j - 100 < Vy <= j - 99

struct Row {
    long pass;
    double Ly, V, T, Tx, Ty, Tz;
    std::int64_t collisions;
};

struct Outcome {
    std::vector<Row> rows;
    std::vector<std::int64_t> histogram;  // VEL_0.DAT, when one was asked for
    int particles = 0;
};

class ProgramCollisions : public testing::Program {
protected:
    // One run of the program: its table and, with `histogram_at`, the
    // histogram H wrote in that pass.
    Outcome run_of(const std::string& settings, int seed, long sweeps, long histogram_at = 0) {
        std::string line = "--headless --quiet --seed " + std::to_string(seed) + " --sweeps " +
                           std::to_string(sweeps) + " " + settings + " --table gas.csv";
        if (histogram_at > 0) line += " --key " + std::to_string(histogram_at) + ":H";
        std::filesystem::remove(folder_ / "VEL_0.DAT");
        const testing::Outcome o = run(line);
        EXPECT_EQ(o.status, 0) << line << ": " << o.err;
        Outcome out;
        read_table(out);
        if (histogram_at > 0) read_histogram(out);
        return out;
    }

private:
    void read_table(Outcome& out) {
        std::ifstream in(folder_ / "gas.csv");
        std::string line;
        std::getline(in, line);
        const bool collisions = line.find(",N,collisions") != std::string::npos;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto f = testing::fields_of(line);
            if (f.size() < 18) break;
            using testing::read_back;
            out.rows.push_back({read_back<long>(f[1]), read_back<double>(f[2]), read_back<double>(f[3]),
                                read_back<double>(f[9]), read_back<double>(f[11]), read_back<double>(f[12]),
                                read_back<double>(f[13]), collisions ? read_back<std::int64_t>(f[18]) : 0});
            out.particles = read_back<int>(f[17]);
        }
    }
    void read_histogram(Outcome& out) {
        std::ifstream in(folder_ / "VEL_0.DAT");
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t semicolon = line.find(';');
            if (semicolon == std::string::npos) break;
            out.histogram.push_back(std::stoll(line.substr(semicolon + 1)));
        }
        EXPECT_EQ(out.histogram.size(), static_cast<std::size_t>(kBins));
    }
};

double normal_cdf(double x) { return 0.5 * std::erfc(-x / std::numbers::sqrt2); }

// The Kolmogorov-Smirnov distance of a histogram in the bins of VEL_n.DAT
// from the Gaussian of temperature T: the largest difference between the
// share of the N particles at or below a bin's upper edge and the
// Gaussian's.  Particles outside (-100, 100] are in no bin: the statistic
// is of the histogram as the file has it.
double binned_ks_distance(const std::vector<std::int64_t>& counts, double N, double T) {
    double below = 0, distance = 0;
    for (int j = 0; j < kBins; ++j) {
        below += static_cast<double>(counts[static_cast<std::size_t>(j)]);
        distance = std::max(distance, std::fabs(below / N - normal_cdf((j - 99) / std::sqrt(T))));
    }
    return distance;
}

// The binned test's p-value: the chance that a gas whose N particles are
// drawn from the Maxwell-Boltzmann distribution at T gives a histogram at
// least as far from the Gaussian.  The velocities are binned, so the
// Kolmogorov distribution (for a continuous sample) does not hold: a bin is
// a thirtieth of the width sqrt(T), and the distance at its edges alone
// runs smaller than a continuous sample's.  So the distance's own
// distribution is drawn: kDraws gases of N particles, three components
// each from the Gaussian of T, their T measured as the run measures its own
// (the mean square of all 3N components, the Vy among them), their Vy
// binned as VEL_n.DAT bins them and judged against the Gaussian of that T,
// as the run's histogram is.  p = (1 + draws at least as far) / (1 +
// kDraws): the smallest p it can give is 1 / 2001.
class BinnedKs {
public:
    static constexpr int kDraws = 2000;
    BinnedKs(int N, double T, std::uint64_t seed) {
        std::mt19937_64 generator(seed);
        std::normal_distribution<double> gaussian(0, std::sqrt(T));
        std::vector<std::int64_t> counts(kBins);
        for (int draw = 0; draw < kDraws; ++draw) {
            std::fill(counts.begin(), counts.end(), 0);
            double squares = 0;
            for (int i = 0; i < N; ++i) {
                const double vx = gaussian(generator), vy = gaussian(generator), vz = gaussian(generator);
                squares += vx * vx + vy * vy + vz * vz;
                if (vy > -100 && vy <= 100) ++counts[static_cast<std::size_t>(std::ceil(vy) + 99)];
            }
            null_.push_back(binned_ks_distance(counts, N, squares / (3.0 * N)));
        }
    }
    double p(double distance) const {
        const auto as_far = std::count_if(null_.begin(), null_.end(), [&](double d) { return d >= distance; });
        return (1.0 + static_cast<double>(as_far)) / (1.0 + kDraws);
    }

private:
    std::vector<double> null_;
};

// The held volume of the lesson: 4000 particles in the full box.
const std::string kHeld = "--particles 4000 --piston-speed 0";

// From the flat start to the Gaussian.  After 20 000 sweeps (200 time
// units, some 600 collisions a particle) the y velocities of a gas of
// spheres of diameter 10 pass the binned test against the Gaussian of the
// run's T (p > 0.01) for each of five seeds; the same gases without
// collisions, still uniform in [-50, 50], fail it (p < 0.001).  The run's
// T is the table's at pass 20 000, the measurement of the very sweep
// before H (a round of collisions keeps the energy).
TEST_F(ProgramCollisions, AHeldGasOfSpheresRelaxesToTheGaussianOfItsTemperature) {
    for (int seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Outcome spheres = run_of(kHeld + " --collisions 10", seed, 20000, 20000);
        const Outcome points = run_of(kHeld, seed, 20000, 20000);
        ASSERT_EQ(spheres.rows.size(), 100u);
        ASSERT_EQ(spheres.rows.back().pass, 20000);
        // Both gases start from the same draw, and neither the collisions
        // nor the held walls change the energy: one T, one test for both.
        const double T = spheres.rows.back().T;
        ASSERT_NEAR(points.rows.back().T / T, 1, 1e-6);
        const BinnedKs test(spheres.particles, T, static_cast<std::uint64_t>(seed));
        const double with = binned_ks_distance(spheres.histogram, spheres.particles, T);
        const double without = binned_ks_distance(points.histogram, points.particles, T);
        std::cout << "seed " << seed << ", T " << T << ": distance from the Gaussian " << with << " (p "
                  << test.p(with) << ") with collisions, " << without << " (p " << test.p(without) << ") without\n";
        EXPECT_GT(test.p(with), 0.01) << "with collisions: distance " << with << " from the Gaussian of T " << T;
        EXPECT_LT(test.p(without), 0.001) << "without: distance " << without << " from the Gaussian of T " << T;
    }
}

// Collisions a particle per time unit, measured: each collision takes two
// particles, and a measurement's rounds span S sweeps of 0.01 time units,
// so 2 C / (N S 0.01).  The first 2000 sweeps are left out: the flat start
// has another mean relative speed (the rate settles within a few
// collision times, a few time units at most here).
double measured_rate(const Outcome& o, int measure_every) {
    double collisions = 0;
    int counted = 0;
    for (const Row& r : o.rows) {
        if (r.pass <= 2000) continue;
        collisions += static_cast<double>(r.collisions);
        ++counted;
    }
    return 2 * collisions / (o.particles * static_cast<double>(measure_every) * 0.01 * counted);
}

// The kinetic theory's rate for a dilute gas: sqrt(2) n pi D^2 <v>, with
// <v> = sqrt(8 T / pi) the mean speed of Maxwell-Boltzmann.
double dilute_rate(double N, double V, double D, double T) {
    return std::numbers::sqrt2 * (N / V) * std::numbers::pi * D * D * std::sqrt(8 * T / std::numbers::pi);
}

struct RateCase {
    const char* what;
    int particles;
    double diameter;
    bool enskog;  // with the dense gas's contact and the box's walls
    double within;
};

// The rate over five seeds of 10 000 sweeps at the held volume 300^3.
//
// Dilute (1000 spheres of 10, packing 0.019): within 10 % of the dilute
// formula.  What it leaves out is a few per cent: the denser gas's
// contact (Carnahan-Starling g = (1 - eta/2) / (1 - eta)^3 = 1.050), the
// walls (a sphere within D of a wall has fewer neighbours: at contact the
// box keeps prod (1 - D |n_i| / L) of a pair, 0.951 over all directions n
// for D / L = 1/30) and the discrete time (a grazing pair can pass its
// contact within one sweep: some -1 % at 0.01 a sweep).
//
// Dense (4000 spheres of 10, packing 0.078): the dilute formula is some
// 12 % short; the rate is Enskog's, the dilute one times g (1.225), times
// the box's 0.951, within 5 %.  What remains (the measured rate runs some
// 3 % below it) is the walls' layer: spheres crowd against a hard wall
// (the density at a wall is P / T, 1 + 4 eta g = 1.38 times the mean
// here), where they have half their neighbours, so the box takes more
// than its 5 % of a uniform gas; and the discrete time's 1 %.
//
// The spread between seeds is some 0.1 % of the rate: the tolerances are
// those of the theory's corrections, and 4 standard errors of the seeds
// stay far inside them.
TEST_F(ProgramCollisions, TheCollisionRateIsTheKineticTheorys) {
    const RateCase cases[] = {
        {"dilute", 1000, 10, false, 0.10},
        {"dense, against Enskog's rate in the box", 4000, 10, true, 0.05},
    };
    const double V = 300.0 * 300.0 * 300.0;
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.what);
        const double N = c.particles, D = c.diameter;
        const double eta = N * std::numbers::pi * D * D * D / 6 / V;
        const double g = c.enskog ? (1 - eta / 2) / std::pow(1 - eta, 3) : 1;
        const double box = c.enskog ? 0.951 : 1;
        std::vector<double> ratios;
        for (int seed = 1; seed <= 5; ++seed) {
            const Outcome o = run_of("--piston-speed 0 --particles " + std::to_string(c.particles) +
                                         " --collisions " + std::to_string(c.diameter),
                                     seed, 10000);
            ASSERT_EQ(o.rows.size(), 50u);
            const double T = mean_of(o.rows, [](const Row& r) { return r.T; });
            ratios.push_back(measured_rate(o, 200) / (dilute_rate(N, V, D, T) * g * box));
        }
        const Estimate ratio = over_runs(ratios);
        std::cout << c.what << ": measured / theory " << ratio.mean << " +- " << ratio.se << " (5 seeds)\n";
        EXPECT_NEAR(ratio.mean, 1, c.within);
        EXPECT_LT(4 * ratio.se, c.within) << "the runs are too short to tell";
    }
}

// Equipartition and the adiabat.  The elastic piston at speed 1 (a fiftieth
// of the particles' mean speed) presses 1000 spheres of diameter 5 from
// Ly 300 down to 50.  Over the stroke from Ly 250 to 50 Tx, Ty and Tz,
// each averaged over it, agree within 5 %, and T V^(2/3) stays within 6 %
// of its value at Ly 250 at every measurement (five seeds).  The piston
// does work on the y motion alone; the collisions share it among the
// axes, so T follows the adiabat of a gas with three degrees of freedom,
// T V^(gamma - 1) with gamma = 5/3.
//
// Neither holds exactly, and both departures are physics, not noise.  The
// piston heats y at the rate 2u / Ly, and the collisions share that out
// only at their own rate, a few tenths a time unit: Ty runs ahead of Tx and
// Tz, by some 4 % over this stroke.  So the piston presses a gas whose y
// pressure is that much above n T, and does that much more work: T V^(2/3)
// ends some 2 % higher for it.  And the spheres' own volume: the pressure
// of hard spheres is n T (1 + 4 eta g), so a compression takes that much
// more work again, some 3 % as eta rises from 0.003 to 0.015 (what the
// same stroke four times slower shows alone).  Together some 5 % at Ly 50,
// the figure the 6 % bounds.  The teacher's guide measures both against
// the piston's speed and the diameter.  Without collisions the same stroke
// heats y alone: Ty ends several times Tx.
TEST_F(ProgramCollisions, SlowlyCompressedSpheresShareTheWorkAndFollowTheAdiabat) {
    const std::string stroke = "--piston elastic --piston-speed 1";
    const long down_to_50 = 25000;  // 0.01 a sweep from 300
    std::vector<double> spread;
    for (int seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Outcome o = run_of(stroke + " --collisions 5", seed, down_to_50);
        std::vector<Row> in_stroke;
        for (const Row& r : o.rows) {
            if (r.Ly <= 250.5 && r.Ly >= 49.5) in_stroke.push_back(r);
        }
        ASSERT_GE(in_stroke.size(), 100u);
        ASSERT_NEAR(in_stroke.front().Ly, 250, 0.5);
        ASSERT_NEAR(in_stroke.back().Ly, 50, 0.5);
        const double axes[] = {mean_of(in_stroke, [](const Row& r) { return r.Tx; }),
                               mean_of(in_stroke, [](const Row& r) { return r.Ty; }),
                               mean_of(in_stroke, [](const Row& r) { return r.Tz; })};
        spread.push_back(*std::max_element(std::begin(axes), std::end(axes)) /
                             *std::min_element(std::begin(axes), std::end(axes)) -
                         1);
        const double at_250 = in_stroke.front().T * std::pow(in_stroke.front().V, 2.0 / 3);
        double farthest = 0;
        for (const Row& r : in_stroke) {
            farthest = std::max(farthest, std::fabs(r.T * std::pow(r.V, 2.0 / 3) / at_250 - 1));
            EXPECT_NEAR(r.T * std::pow(r.V, 2.0 / 3) / at_250, 1, 0.06) << "at Ly " << r.Ly;
        }
        std::cout << "seed " << seed << ": Tx, Ty, Tz over the stroke " << axes[0] << ", " << axes[1] << ", "
                  << axes[2] << "; T V^(2/3) at most " << farthest << " from its value at Ly 250\n";
    }
    const Estimate axes = over_runs(spread);
    EXPECT_LT(axes.mean, 0.05) << "Tx, Ty and Tz over the stroke differ by more than 5 %";
    EXPECT_LT(4 * axes.se, 0.05) << "the runs are too short to tell";

    const Outcome free = run_of(stroke, 1, down_to_50);
    std::cout << "without collisions: Ty " << free.rows.back().Ty << ", Tx " << free.rows.back().Tx << " at the end\n";
    EXPECT_GT(free.rows.back().Ty, 3 * free.rows.back().Tx) << "free particles heat along y alone";
}

}  // namespace
}  // namespace particulas
