/*
 * Checks a run's settings before it starts and describes each value out of range as a fault: the
 * setting's name and a message with the accepted range or a remedy. The plain range checks run
 * first. The checks on wall hits and packing combine several settings, so they form their
 * estimates only when those first checks found nothing. Both estimates use the lowest height the
 * piston can reach, where the box is smallest. The functions share no state.
 */
#include "2-sim/settings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "1-num/number_text.h"

namespace particulas {

namespace {

std::string text(double value) { return shortest_string(value); }

// The scale of the starting velocities: sqrt(T / (2500/3)), 1 for the draw
// as it is.
double velocity_scale(const GasSettings& settings) {
    return settings.temperature ? std::sqrt(*settings.temperature / kDrawTemperature) : 1.0;
}

// Both ends are accepted; a NaN fails both comparisons and so is refused.
bool good_height(double height) { return height >= kPistonBottom && height <= kPistonTop; }

void check_particles(const GasSettings& s, std::vector<SettingFault>& faults) {
    if (s.particles < 1 || s.particles > kMostParticles) {
        faults.push_back({"particles", "particles is " + std::to_string(s.particles) +
                                           ": a whole number from 1 to " + std::to_string(kMostParticles)});
    }
}

void check_temperature(const GasSettings& s, std::vector<SettingFault>& faults) {
    if (!s.temperature) return;
    const double T = *s.temperature;
    // Tests for the good range rather than the bad one, so that a NaN falls through to the fault.
    if (T >= kLeastTemperature && T <= kMostTemperature) return;
    faults.push_back({"temperature", "temperature is " + text(T) + ": a number from " + text(kLeastTemperature) +
                                         " to " + text(kMostTemperature)});
}

void check_piston(const GasSettings& s, std::vector<SettingFault>& faults) {
    if (!good_height(s.height)) {
        faults.push_back({"height", "height is " + text(s.height) + ": the piston starts between " +
                                        text(kPistonBottom) + " and " + text(kPistonTop)});
    }
    // Negated as a whole so that a NaN is a fault too; 0 is accepted and holds the volume.
    if (!(s.piston_speed >= 0 && s.piston_speed <= kMostPistonSpeed)) {
        faults.push_back({"piston-speed", "piston-speed is " + text(s.piston_speed) + ": a number from 0 to " +
                                              text(kMostPistonSpeed) + " (0 holds the volume)"});
    }
    if (s.piston != PistonRule::truvan && s.piston != PistonRule::elastic) {
        faults.push_back({"piston", "piston is not a rule the piston knows: truvan or elastic"});
    }
}

// The wall hits are estimated only from good values (`others_good`).
void check_measurement(const GasSettings& s, bool others_good, std::vector<SettingFault>& faults) {
    if (s.measure_every < 1 || s.measure_every > kMostMeasureEvery) {
        faults.push_back({"measure-every", "measure-every is " + std::to_string(s.measure_every) +
                                               ": a whole number of sweeps from 1 to " +
                                               std::to_string(kMostMeasureEvery)});
        // The estimate below divides by measure_every, so a zero must not get that far.
        return;
    }
    if (!others_good) return;
    const double hits = busiest_wall_hits(s);
    if (hits <= kMostWallHits) return;
    // Hits grow in proportion to the sweeps, so hits / measure_every is the hits of one sweep: 300
    // over 200 sweeps is 1.5. The limit divided by that, rounded down, is the longest measurement
    // that passes; below 1 no interval would do, and the remedy changes.
    const double most = std::floor(kMostWallHits / (hits / s.measure_every));
    const std::string remedy = most >= 1 ? "measure every " + std::to_string(static_cast<long long>(most)) +
                                               " sweeps or fewer"
                                         : "even one sweep is too many: fewer particles or a lower temperature";
    faults.push_back({"measure-every", "measure-every is " + std::to_string(s.measure_every) + ": with " +
                                           std::to_string(s.particles) + " particles a wall would be hit some " +
                                           text(std::round(hits)) + " times in one measurement, more than the " +
                                           text(kMostWallHits) +
                                           " up to which its single-precision momentum sum is good to 1e-4; " +
                                           remedy});
}

void check_diameter(const GasSettings& s, bool others_good, std::vector<SettingFault>& faults) {
    if (!s.diameter) return;
    const double D = *s.diameter;
    const std::string said = "collisions is " + text(D) + ": ";
    // The first test refuses zero, negatives and NaN, the second infinity.
    if (!(D > 0 && std::isfinite(D))) {
        faults.push_back({"collisions", said + "the particles' diameter, a positive finite number"});
        return;
    }
    if (!others_good) return;
    const double lowest = lowest_height(s);
    const std::string box = " the box of 300 x " + text(lowest) + " x 300 the run reaches";
    if (D > lowest) {
        faults.push_back(
            {"collisions", said + "a sphere that wide does not fit in" + box + "; at most " + text(lowest)});
        return;
    }
    const double eta = packing_fraction(s);
    if (eta <= kMostPacking) return;
    // The widest D whose spheres fill at most that share, rounded down.
    const double most = std::cbrt(kMostPacking * double{kBoxExtent} * lowest * double{kBoxExtent} * 6 /
                                  (std::numbers::pi * s.particles));
    // The share is rounded up to a tenth of a percent, 0.3004 becoming 30.1 %, so that it never
    // reads as equal to the limit it exceeds. The diameter is rounded down to a hundredth, 12.347
    // becoming 12.34, so that the advice stays within the limit.
    faults.push_back({"collisions", said + std::to_string(s.particles) + " spheres that wide would fill " +
                                        text(std::ceil(eta * 1000) / 10) + " % of" + box + ", more than " +
                                        text(kMostPacking * 100) + " %; a diameter of at most " +
                                        text(std::floor(most * 100) / 100)});
}

}  // namespace

// A moving piston may come down to the bottom wherever it starts; at speed 0 the starting height
// holds for the whole run.
double lowest_height(const GasSettings& settings) {
    return settings.piston_speed > 0 ? double{kPistonBottom} : settings.height;
}

double packing_fraction(const GasSettings& settings) {
    if (!settings.diameter) return 0;
    const double D = *settings.diameter;
    // A sphere's volume is pi D³ / 6: 1000 spheres of diameter 10 take about 523,600, some 1.9 %
    // of a box of 300 x 300 x 300.
    const double spheres = settings.particles * (std::numbers::pi * D * D * D / 6);
    return spheres / (double{kBoxExtent} * lowest_height(settings) * double{kBoxExtent});
}

double busiest_wall_hits(const GasSettings& settings) {
    const double lowest = lowest_height(settings);
    // The distance covered in a step over 2 x lowest, the way across and back between two hits on
    // the same wall, gives the share of steps that hit it. A distance of 3 with a height of 150
    // gives 0.01, so 200 sweeps of 1000 particles make 2000 hits. The cap keeps it to one hit a
    // particle step.
    const double per_step = std::min(1.0, 25 * velocity_scale(settings) * kTimeStep / (2 * lowest));
    return static_cast<double>(settings.measure_every) * settings.particles * per_step;
}

std::vector<SettingFault> settings_faults(const GasSettings& settings) {
    std::vector<SettingFault> faults;
    check_particles(settings, faults);
    check_temperature(settings, faults);
    check_piston(settings, faults);
    // Taken before the two dependent checks, so that a bad measure-every does not keep the
    // diameter from being checked: both faults are then reported together.
    const bool good = faults.empty();
    check_measurement(settings, good, faults);
    check_diameter(settings, good, faults);
    return faults;
}

bool default_settings(const GasSettings& settings) { return settings == GasSettings{}; }

const char* piston_rule_name(PistonRule rule) {
    switch (rule) {
        case PistonRule::truvan: return "truvan";
        case PistonRule::elastic: return "elastic";
    }
    // Reached only by a value that is neither enumerator, such as one cast from an integer.
    return "?";
}

std::optional<PistonRule> piston_rule_named(std::string_view name) {
    // Compares with the names piston_rule_name gives, so the two directions agree. The match is
    // exact, case included. A new rule has to be added to this list and to the test in
    // check_piston as well.
    for (PistonRule rule : {PistonRule::truvan, PistonRule::elastic}) {
        if (name == piston_rule_name(rule)) return rule;
    }
    return std::nullopt;
}

}  // namespace particulas
