#include "2-sim/settings.h"

#include <algorithm>
#include <cmath>

#include "1-num/number_text.h"

namespace particulas {

namespace {

std::string text(double value) { return shortest_string(value); }

// The scale of the starting velocities: sqrt(T / (2500/3)), 1 for the draw
// as it is.
double velocity_scale(const GasSettings& settings) {
    return settings.temperature ? std::sqrt(*settings.temperature / kDrawTemperature) : 1.0;
}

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
    if (T >= kLeastTemperature && T <= kMostTemperature) return;
    faults.push_back({"temperature", "temperature is " + text(T) + ": a number from " + text(kLeastTemperature) +
                                         " to " + text(kMostTemperature)});
}

void check_piston(const GasSettings& s, std::vector<SettingFault>& faults) {
    if (!good_height(s.height)) {
        faults.push_back({"height", "height is " + text(s.height) + ": the piston starts between " +
                                        text(kPistonBottom) + " and " + text(kPistonTop)});
    }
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
        return;
    }
    if (!others_good) return;
    const double hits = busiest_wall_hits(s);
    if (hits <= kMostWallHits) return;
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

}  // namespace

double busiest_wall_hits(const GasSettings& settings) {
    const double lowest = settings.piston_speed > 0 ? double{kPistonBottom} : settings.height;
    const double per_step = std::min(1.0, 25 * velocity_scale(settings) * kTimeStep / (2 * lowest));
    return static_cast<double>(settings.measure_every) * settings.particles * per_step;
}

std::vector<SettingFault> settings_faults(const GasSettings& settings) {
    std::vector<SettingFault> faults;
    check_particles(settings, faults);
    check_temperature(settings, faults);
    check_piston(settings, faults);
    check_measurement(settings, faults.empty(), faults);
    return faults;
}

bool default_settings(const GasSettings& settings) { return settings == GasSettings{}; }

const char* piston_rule_name(PistonRule rule) {
    switch (rule) {
        case PistonRule::truvan: return "truvan";
        case PistonRule::elastic: return "elastic";
    }
    return "?";
}

std::optional<PistonRule> piston_rule_named(std::string_view name) {
    for (PistonRule rule : {PistonRule::truvan, PistonRule::elastic}) {
        if (name == piston_rule_name(rule)) return rule;
    }
    return std::nullopt;
}

}  // namespace particulas
