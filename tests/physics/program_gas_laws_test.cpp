// The gas laws as a class meets them: the program run from its command line
// (--particles, --temperature, --height, --piston-speed, --piston,
// --measure-every) and judged from its table alone (--table), as a teacher
// would plot it.  The same claims as gas_laws_test.cpp makes of the model,
// with the same statistics (gas_statistics.h): means over seeds, and a claim
// holds where it holds by 4 standard errors of the spread between seeds.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/physics/gas_statistics.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_fields.h"

namespace particulas {
namespace {

using testing::Estimate;
using testing::expect_the_same_within;
using testing::mean_of;
using testing::over_runs;
using testing::relative_spread_of;

// A row of the table, by the header's names.
struct Row {
    double Ly, V, P, T, Ty;
};

class ProgramGasLaws : public testing::Program {
protected:
    // The rows of the table of one run of the program with `settings`.
    std::vector<Row> table_of(const std::string& settings, int seed, long sweeps) {
        const testing::Outcome o = run("--headless --quiet --seed " + std::to_string(seed) + " --sweeps " +
                              std::to_string(sweeps) + " " + settings + " --table gas.csv");
        EXPECT_EQ(o.status, 0) << settings << ": " << o.err;
        std::ifstream in(folder_ / "gas.csv");
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line.rfind("measurement,pass,Ly,V,Pre_x,Pre_y,Pre_z,P,V2medio,T,PVT,Tx,Ty,Tz,", 0), 0u);
        std::vector<Row> rows;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto f = testing::fields_of(line);
            if (f.size() < 18) break;
            using testing::read_back;
            rows.push_back({read_back<double>(f[2]), read_back<double>(f[3]), read_back<double>(f[7]),
                            read_back<double>(f[9]), read_back<double>(f[12])});
        }
        return rows;
    }
};

const std::string kHeld = "--piston-speed 0 --height 150";

// Charles and Gay-Lussac: the volume held, the temperature in steps: P / T
// the same within 2 % at 200, 800 and 3200, each the mean of eight runs of
// 6000 sweeps (30 measurements each).
TEST_F(ProgramGasLaws, AtAHeldVolumePOverTIsTheSameAtEveryTemperature) {
    std::vector<Estimate> per_T;
    for (const char* T : {"200", "800", "3200"}) {
        SCOPED_TRACE(std::string("--temperature ") + T);
        std::vector<double> p_over_t;
        for (int seed = 1; seed <= 8; ++seed) {
            const auto rows = table_of(kHeld + " --temperature " + T, seed, 6000);
            ASSERT_GE(rows.size(), 20u);
            p_over_t.push_back(mean_of(rows, [](const Row& r) { return r.P / r.T; }));
        }
        per_T.push_back(over_runs(p_over_t));
        // P / T is N / V: 1000 / 13.5e6, short only by the walls' clamp
        // (some 0.1 %, gas_laws_test.cpp).
        EXPECT_NEAR(per_T.back().mean / (1000 / 13.5e6), 1, 0.005);
    }
    expect_the_same_within(per_T, 0.02);
}

// Avogadro: the volume and the temperature held, P in proportion to N
// within 2 % at 250, 1000 and 4000.  A gas of N particles drawn at 800 has
// a T of its own, off 800 by some sqrt(0.8 / (3N)) (3.3 % at 250), so the
// comparison is of P per particle at the T each run has: P V / (N T), six
// runs of 4000 sweeps (20 measurements) each.
TEST_F(ProgramGasLaws, AtAHeldVolumeAndTemperaturePIsProportionalToN) {
    std::vector<Estimate> per_N;
    for (int N : {250, 1000, 4000}) {
        SCOPED_TRACE("--particles " + std::to_string(N));
        std::vector<double> per_particle;
        for (int seed = 1; seed <= 6; ++seed) {
            const auto rows = table_of(kHeld + " --temperature 800 --particles " + std::to_string(N), seed, 4000);
            ASSERT_GE(rows.size(), 20u);
            per_particle.push_back(mean_of(rows, [N](const Row& r) { return r.P * r.V / (N * r.T); }));
        }
        per_N.push_back(over_runs(per_particle));
        EXPECT_NEAR(per_N.back().mean, 1, 0.01) << "P V / (N T) is 1 up to the clamp's 0.1 %";
    }
    expect_the_same_within(per_N, 0.02);
}

// Fluctuations: the relative spread of P between measurements falls as
// N^-1/2.  A measurement every 20 sweeps, 120 of them, for N from 100 to
// 10 000 at the held volume; the log-log slope fitted for each of four
// seeds, their mean within 0.08 of -0.5 and resolved to it (4 standard
// errors below 0.08).
TEST_F(ProgramGasLaws, TheSpreadOfThePressureFallsAsOneOverRootN) {
    std::vector<double> slopes;
    for (int seed = 1; seed <= 4; ++seed) {
        std::vector<double> x, y;
        for (int N : {100, 300, 1000, 3000, 10000}) {
            const auto rows = table_of(kHeld + " --measure-every 20 --particles " + std::to_string(N), seed, 2400);
            EXPECT_EQ(rows.size(), 120u);
            x.push_back(std::log(N));
            y.push_back(std::log(relative_spread_of(rows, [](const Row& r) { return r.P; })));
        }
        slopes.push_back(testing::slope_of(x, y));
    }
    const Estimate slope = over_runs(slopes);
    EXPECT_NEAR(slope.mean, -0.5, 0.08);
    EXPECT_LT(4 * slope.se, 0.08) << "the runs are too short to tell the slope to 0.08";
}

// The elastic piston from 300 down to 40: T rises at every measurement,
// and Ty Ly^2 stays within 6 % of its value at Ly 250 all the way (the
// adiabat of the y motion alone; its departure is the piston's speed
// against the particles', not noise: gas_laws_test.cpp).  The default
// piston, for contrast, does not heat the gas.
TEST_F(ProgramGasLaws, TheElasticPistonCompressesAlongTheAdiabat) {
    const long down_to_40 = 5200;  // 0.05 a sweep at the default speed 5
    const auto rows = table_of("--piston elastic", 1, down_to_40);
    ASSERT_EQ(rows.size(), 26u);
    double at_250 = 0;
    for (const Row& r : rows) {
        if (std::fabs(r.Ly - 250) < 0.5) at_250 = r.Ty * r.Ly * r.Ly;
    }
    ASSERT_GT(at_250, 0) << "no measurement at Ly 250";
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE("Ly " + std::to_string(r.Ly));
        EXPECT_GT(r.T, rows[i - 1].T) << "compression heats";
        if (r.Ly <= 250.5 && r.Ly >= 39.5) {
            EXPECT_NEAR(r.Ty * r.Ly * r.Ly / at_250, 1, 0.06);
        }
    }
    EXPECT_NEAR(rows.back().Ly, 40, 0.06);
    EXPECT_GT(rows.back().T / rows.front().T, 15);

    const auto truvan = table_of("", 1, down_to_40);
    EXPECT_NEAR(truvan.back().T / truvan.front().T, 1, 0.005) << "the default piston does not heat";
}

}  // namespace
}  // namespace particulas
