#include "2-sim/settings_text.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "1-num/number_read.h"
#include "1-num/number_text.h"

namespace particulas {

namespace {

std::string text_of(double value) {
    char buffer[kShortestCapacity];
    return shortest(value, buffer);
}

// A whole number into a 32-bit field, or what is expected instead: one
// beyond 32 bits is past every allowed value, and is said to be, never
// wrapped into one.
std::string read_count(std::int32_t& field, std::string_view value, std::int32_t most, const char* whole_what) {
    const auto whole = read_whole(value);
    if (!whole) return "a whole number";
    if (*whole < std::numeric_limits<std::int32_t>::min() || *whole > std::numeric_limits<std::int32_t>::max()) {
        return std::string(whole_what) + " from 1 to " + std::to_string(most);
    }
    field = static_cast<std::int32_t>(*whole);
    return "";
}

bool read_number(double& field, std::string_view value) {
    const auto real = read_real(value);
    if (real) field = *real;
    return real.has_value();
}

}  // namespace

bool is_setting(std::string_view name) {
    return std::find(std::begin(kSettingNames), std::end(kSettingNames), name) != std::end(kSettingNames);
}

std::string read_setting(GasSettings& s, std::string_view name, std::string_view value) {
    if (name == "particles") return read_count(s.particles, value, kMostParticles, "a whole number");
    if (name == "measure-every") {
        return read_count(s.measure_every, value, kMostMeasureEvery, "a whole number of sweeps");
    }
    if (name == "temperature") {
        double T = 0;
        if (!read_number(T, value)) return "a number";
        s.temperature = T;
        return "";
    }
    if (name == "height") return read_number(s.height, value) ? "" : "a number";
    if (name == "piston-speed") return read_number(s.piston_speed, value) ? "" : "a number";
    if (name == "piston") {
        const auto rule = piston_rule_named(value);
        if (rule) s.piston = *rule;
        return rule ? "" : "truvan or elastic";
    }
    return "one of particles, temperature, height, piston-speed, piston, measure-every";
}

std::vector<std::string> read_settings(
    GasSettings& settings, const std::vector<std::pair<std::string, std::string>>& given,
    const std::function<std::string(const std::string& name, const std::string& value)>& shown) {
    std::vector<std::string> lines;
    for (const auto& [name, value] : given) {
        if (const std::string expected = read_setting(settings, name, value); !expected.empty()) {
            lines.push_back(shown(name, value) + ": " + expected + " is expected");
        }
    }
    if (!lines.empty()) return lines;
    for (const SettingFault& fault : settings_faults(settings)) lines.push_back(fault.message);
    return lines;
}

std::vector<std::pair<std::string, std::string>> changed_settings(const GasSettings& s) {
    const GasSettings d;
    std::vector<std::pair<std::string, std::string>> changed;
    if (s.particles != d.particles) changed.emplace_back("particles", std::to_string(s.particles));
    if (s.temperature) changed.emplace_back("temperature", text_of(*s.temperature));
    if (s.height != d.height) changed.emplace_back("height", text_of(s.height));
    if (s.piston_speed != d.piston_speed) changed.emplace_back("piston-speed", text_of(s.piston_speed));
    if (s.piston != d.piston) changed.emplace_back("piston", piston_rule_name(s.piston));
    if (s.measure_every != d.measure_every) changed.emplace_back("measure-every", std::to_string(s.measure_every));
    return changed;
}

}  // namespace particulas
