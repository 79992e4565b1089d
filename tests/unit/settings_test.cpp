// The settings of a gas: each bad value found with one line that names it,
// good values at the edges let through, and the gas each setting starts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "2-sim/init.h"
#include "2-sim/settings.h"
#include "tests/support/gas_check.h"

namespace particulas {
namespace {

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct Bad {
    const char* what;
    std::function<void(GasSettings&)> set;
    const char* setting;   // the one fault's setting
    const char* says;      // ... and a part of its line
};

TEST(Settings, EachBadValueGetsOneLineNamingIt) {
    const Bad bad[] = {
        {"no particles", [](GasSettings& s) { s.particles = 0; }, "particles", "particles is 0: a whole number from 1 to 10000000"},
        {"a negative count", [](GasSettings& s) { s.particles = -5; }, "particles", "particles is -5"},
        {"too many particles", [](GasSettings& s) { s.particles = 10'000'001; }, "particles", "to 10000000"},
        {"a temperature of 0", [](GasSettings& s) { s.temperature = 0; }, "temperature", "temperature is 0: a number from 1e-30 to 1e+30"},
        {"a negative temperature", [](GasSettings& s) { s.temperature = -300; }, "temperature", "temperature is -300"},
        {"a temperature not a number", [](GasSettings& s) { s.temperature = kNan; }, "temperature", "temperature is nan"},
        {"an infinite temperature", [](GasSettings& s) { s.temperature = kInf; }, "temperature", "temperature is inf"},
        {"a temperature whose speeds overflow", [](GasSettings& s) { s.temperature = 1e31; }, "temperature", "1e+31"},
        {"a height below the bound", [](GasSettings& s) { s.height = 19.999; }, "height", "height is 19.999: the piston starts between 20 and 300"},
        {"a height above the bound", [](GasSettings& s) { s.height = 300.5; }, "height", "height is 300.5"},
        {"a height not a number", [](GasSettings& s) { s.height = kNan; }, "height", "height is nan"},
        {"a negative piston speed", [](GasSettings& s) { s.piston_speed = -1; }, "piston-speed", "piston-speed is -1: a number from 0 to 1000 (0 holds the volume)"},
        {"a piston speed not a number", [](GasSettings& s) { s.piston_speed = kNan; }, "piston-speed", "nan"},
        {"an infinite piston speed", [](GasSettings& s) { s.piston_speed = kInf; }, "piston-speed", "inf"},
        {"a piston faster than its bound", [](GasSettings& s) { s.piston_speed = 1000.5; }, "piston-speed", "1000.5"},
        {"an unknown piston rule", [](GasSettings& s) { s.piston = static_cast<PistonRule>(7); }, "piston", "truvan or elastic"},
        {"no sweeps per measurement", [](GasSettings& s) { s.measure_every = 0; }, "measure-every", "measure-every is 0: a whole number of sweeps from 1 to 1000000"},
        {"too many sweeps per measurement", [](GasSettings& s) { s.measure_every = 1'000'001; }, "measure-every", "1000001"},
        // 10^7 particles measured every 200 sweeps while the piston goes down
        // to 20: some 1.25e7 hits on the wall y = 0 in one measurement.
        {"more hits than the momentum sums hold", [](GasSettings& s) { s.particles = 10'000'000; },
         "measure-every", "a wall would be hit some 12500000 times in one measurement"},
        // ... and 1000 of them every 10^6 sweeps: 6.25e6.
        {"a measurement too long for the momentum sums", [](GasSettings& s) { s.measure_every = 1'000'000; },
         "measure-every", "measure every 320000 sweeps or fewer"},
        {"a diameter of 0", [](GasSettings& s) { s.diameter = 0; }, "collisions",
         "collisions is 0: the particles' diameter, a positive finite number"},
        {"a negative diameter", [](GasSettings& s) { s.diameter = -10; }, "collisions", "collisions is -10"},
        {"a diameter not a number", [](GasSettings& s) { s.diameter = kNan; }, "collisions", "collisions is nan"},
        {"an infinite diameter", [](GasSettings& s) { s.diameter = kInf; }, "collisions", "collisions is inf"},
        // The piston goes down to 20: a sphere of 21 fits nowhere in it ...
        {"a sphere wider than the box", [](GasSettings& s) { s.particles = 1; s.diameter = 21; }, "collisions",
         "collisions is 21: a sphere that wide does not fit in the box of 300 x 20 x 300 the run reaches; at most 20"},
        // ... and 1000 spheres of 12 fill 50.3 % of that box.
        {"spheres filling more than half the box", [](GasSettings& s) { s.diameter = 12; }, "collisions",
         "1000 spheres that wide would fill 50.3 % of the box of 300 x 20 x 300 the run reaches, more than 50 %; "
         "a diameter of at most 11.97"},
        // Held at 150, 4000 spheres of 16 fill 63.6 % of it.
        {"spheres filling more than half the held box",
         [](GasSettings& s) { s.particles = 4000; s.piston_speed = 0; s.height = 150; s.diameter = 16; },
         "collisions", "fill 63.6 % of the box of 300 x 150 x 300"},
        // A hit every step for each of 5e6 particles.
        {"a gas too hot and too large for any measurement",
         [](GasSettings& s) { s.particles = 5'000'000; s.temperature = 1e8; s.measure_every = 1; },
         "measure-every", "even one sweep is too many: fewer particles or a lower temperature"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        GasSettings settings;
        b.set(settings);
        const auto faults = settings_faults(settings);
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_STREQ(faults[0].setting, b.setting);
        EXPECT_NE(faults[0].message.find(b.says), std::string::npos) << faults[0].message;
        EXPECT_EQ(faults[0].message.find('\n'), std::string::npos) << "one line";
    }
}

TEST(Settings, SeveralBadValuesGetALineEach) {
    GasSettings settings;
    settings.particles = 0;
    settings.temperature = -1;
    settings.height = 10;
    settings.piston_speed = -2;
    settings.measure_every = 0;
    settings.diameter = -1;
    const auto faults = settings_faults(settings);
    ASSERT_EQ(faults.size(), 6u);
    const char* order[] = {"particles", "temperature", "height", "piston-speed", "measure-every", "collisions"};
    for (std::size_t i = 0; i < faults.size(); ++i) EXPECT_STREQ(faults[i].setting, order[i]);
}

TEST(Settings, GoodValuesAtTheEdgesPass) {
    const std::function<void(GasSettings&)> good[] = {
        [](GasSettings&) {},
        [](GasSettings& s) { s.particles = 1; },
        [](GasSettings& s) { s.particles = 10'000'000; s.measure_every = 31; },
        [](GasSettings& s) { s.temperature = 1e-30; },
        [](GasSettings& s) { s.temperature = 1e30; s.particles = 1; s.measure_every = 1; },
        [](GasSettings& s) { s.height = 20; },
        [](GasSettings& s) { s.height = 300; s.piston_speed = 0; },
        [](GasSettings& s) { s.piston_speed = 1000; },
        [](GasSettings& s) { s.piston = PistonRule::elastic; },
        [](GasSettings& s) { s.measure_every = 1; },
        // Held at 300: some 4.2e5 hits on a wall in a measurement.
        [](GasSettings& s) { s.measure_every = 1'000'000; s.piston_speed = 0; },
        // Held at 300, 10^7 particles every 200 sweeps hit a wall some
        // 8.3e5 times: as many as the sums hold.
        [](GasSettings& s) { s.particles = 10'000'000; s.piston_speed = 0; },
        [](GasSettings& s) { s.diameter = 1e-300; },
        [](GasSettings& s) { s.particles = 1; s.diameter = 20; },
        // As wide as the refusal of 12 says: 11.97 fills 49.98 % of the box.
        [](GasSettings& s) { s.diameter = 11.97; },
        // Held at 300 the box is 15 times larger: 4000 spheres of 10 fill
        // 7.8 % of it, where a moving piston would crowd them into 116 %.
        [](GasSettings& s) { s.particles = 4000; s.piston_speed = 0; s.diameter = 10; },
    };
    int n = 0;
    for (const auto& set : good) {
        SCOPED_TRACE("case " + std::to_string(n++));
        GasSettings settings;
        set(settings);
        const auto faults = settings_faults(settings);
        EXPECT_TRUE(faults.empty()) << faults.front().message;
    }
}

// The refusal for too many hits says how far to go: measuring as often as
// it says passes, once more often than that does not.
TEST(Settings, TooManyHitsSayHowOftenToMeasure) {
    GasSettings settings;
    settings.particles = 2'000'000;
    settings.temperature = 3200;
    const auto faults = settings_faults(settings);
    ASSERT_EQ(faults.size(), 1u);
    const std::string& line = faults[0].message;
    const std::size_t at = line.find("measure every ");
    ASSERT_NE(at, std::string::npos) << line;
    settings.measure_every = std::stoi(line.substr(at + 14));
    EXPECT_TRUE(settings_faults(settings).empty()) << line;
    settings.measure_every += 1;
    EXPECT_FALSE(settings_faults(settings).empty()) << line;
}

TEST(Settings, PistonRulesByName) {
    EXPECT_EQ(piston_rule_named("truvan"), PistonRule::truvan);
    EXPECT_EQ(piston_rule_named("elastic"), PistonRule::elastic);
    EXPECT_EQ(piston_rule_named("Elastic"), std::nullopt);
    EXPECT_EQ(piston_rule_named(""), std::nullopt);
    EXPECT_STREQ(piston_rule_name(PistonRule::elastic), "elastic");
    EXPECT_STREQ(piston_rule_name(PistonRule::truvan), "truvan");
}

TEST(Settings, OnlyTheDefaultsAreTheDefault) {
    EXPECT_TRUE(default_settings(GasSettings{}));
    GasSettings same;
    same.particles = 1000;
    same.height = 300;
    same.piston_speed = 5;
    same.measure_every = 200;
    EXPECT_TRUE(default_settings(same));
    GasSettings given_temperature;
    given_temperature.temperature = kDrawTemperature;
    EXPECT_FALSE(default_settings(given_temperature)) << "a temperature given is a setting";
}

// The gas the default settings start is the one every run has started from:
// the same draws, the piston at 300 moving at -0.005, and nothing else set.
TEST(InitGas, TheDefaultSettingsStartTheGasOfEveryRun) {
    auto plain = std::make_unique<Gas>();
    init_gas(*plain, 42);
    auto set = std::make_unique<Gas>();
    GasSettings settings;
    settings.height = 300.0;
    settings.piston_speed = 5.0;
    init_gas(*set, 42, settings);
    EXPECT_EQ(testing::first_difference(*plain, *set), "");
    EXPECT_EQ(set->Vtruvan, kInitialVtruvan);
    EXPECT_EQ(set->Ly, kInitialLy);
    EXPECT_EQ(set->measure_every, 200);
    EXPECT_EQ(set->piston, PistonRule::truvan);
    EXPECT_EQ(particle_count(*set), 1000);
}

// N particles take the first N of the draws a gas of 1000 takes; a smaller
// height draws y into [1, L + 1] by the same expression; the piston moves
// U x 0.01 a sweep whatever N is.
TEST(InitGas, ParticlesHeightAndPistonSpeed) {
    auto thousand = std::make_unique<Gas>();
    init_gas(*thousand, 9);

    GasSettings settings;
    settings.particles = 7;
    settings.height = 40;
    settings.piston_speed = 3;
    settings.piston = PistonRule::elastic;
    settings.measure_every = 11;
    Gas seven;
    init_gas(seven, 9, settings);
    ASSERT_EQ(particle_count(seven), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seven.x[i], thousand->x[i]);
        EXPECT_EQ(seven.Vy[i], thousand->Vy[i]);
        EXPECT_GE(seven.y[i], 1.0f);
        EXPECT_LE(seven.y[i], 41.0f);
        // The draw behind y: the x of the 300 extent maps the same draw
        // linearly, so y - 1 = (y300 - 1) x 40 / 300 up to rounding.
        EXPECT_NEAR(seven.y[i] - 1, (thousand->y[i] - 1) * 40.0 / 300, 1e-4);
    }
    EXPECT_EQ(seven.Ly, 40);
    EXPECT_EQ(seven.Vtruvan, -3.0 / 7);
    EXPECT_EQ(seven.piston, PistonRule::elastic);
    EXPECT_EQ(seven.measure_every, 11);
    EXPECT_EQ(measurement_steps(seven), 77);

    // The same gas drawn again at 1000 after 7: the arrays follow the count.
    init_gas(seven, 9);
    EXPECT_EQ(testing::first_difference(seven, *thousand), "");
    EXPECT_EQ(piston_velocity(0, 1000), 0.0);
    EXPECT_TRUE(std::signbit(piston_velocity(0, 1000))) << "-0: the piston at rest still 'descends'";
}

// The starting velocities scaled to a temperature: each the draw times
// sqrt(T / (2500/3)), so the gas's T is the draw's times T / (2500/3) up
// to the floats' rounding, and over many particles T itself to within the
// draw's spread: the mean of 3N squares of uniform draws on [-50, 50] has
// a relative standard deviation of sqrt(4/5) / sqrt(3N) (Var v^2 = 50^4 x
// 4/45, against a mean of 2500/3), 0.16 % at N = 100 000; 4 of those.
TEST(InitGas, ATemperatureScalesTheDrawnVelocities) {
    GasSettings settings;
    settings.particles = 100'000;
    Gas drawn, scaled;
    init_gas(drawn, 5, settings);
    settings.temperature = 3200;
    init_gas(scaled, 5, settings);
    const double s = std::sqrt(3200 / kDrawTemperature);
    double sum_drawn = 0, sum_scaled = 0;
    for (int i = 0; i < settings.particles; ++i) {
        ASSERT_EQ(scaled.Vx[i], static_cast<float>(static_cast<Real>(drawn.Vx[i]) * s));
        ASSERT_EQ(scaled.x[i], drawn.x[i]) << "positions are not scaled";
        for (const ParticleArray* v : {&drawn.Vx, &drawn.Vy, &drawn.Vz}) sum_drawn += (*v)[i] * double{(*v)[i]};
        for (const ParticleArray* v : {&scaled.Vx, &scaled.Vy, &scaled.Vz}) sum_scaled += (*v)[i] * double{(*v)[i]};
    }
    const double T_drawn = sum_drawn / settings.particles / 3, T_scaled = sum_scaled / settings.particles / 3;
    EXPECT_NEAR(T_scaled / T_drawn, 3200 / kDrawTemperature, 1e-6);
    const double spread = std::sqrt(4.0 / 5) / std::sqrt(3.0 * settings.particles);
    EXPECT_NEAR(T_scaled / 3200, 1, 4 * spread);
    EXPECT_NEAR(T_drawn / kDrawTemperature, 1, 4 * spread);
}

}  // namespace
}  // namespace particulas
