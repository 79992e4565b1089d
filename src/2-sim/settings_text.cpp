/*
 * Converts settings between text and the fields of GasSettings, by name, in both directions.
 * Reading goes through read_setting one pair at a time, and the ranges are checked by
 * settings_faults only once every pair has read. Writing goes through setting_value, whose texts
 * changed_settings compares with those of a default GasSettings. A new setting needs its name in
 * kSettingNames and a branch in both read_setting and setting_value; without the latter both texts
 * are "" and a change goes unreported.
 */
#include "2-sim/settings_text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

#include "1-num/number_read.h"
#include "1-num/number_text.h"

namespace particulas {

namespace {

// A whole number into a 32-bit field, or what is expected instead: one
// beyond 32 bits is past every allowed value, and is said to be, never
// wrapped into one.
std::string read_count(std::int32_t& field, std::string_view value, std::int32_t most, const char* whole_what) {
    const auto whole = read_whole(value);
    if (!whole) return "a whole number";
    if (*whole < std::numeric_limits<std::int32_t>::min() || *whole > std::numeric_limits<std::int32_t>::max()) {
        return std::string(whole_what) + " from 1 to " + std::to_string(most);
    }
    // Whatever fits 32 bits is stored, even 0 or 20000000 particles: refusing those is left to
    // settings_faults.
    field = static_cast<std::int32_t>(*whole);
    return "";
}

// On a failed read `field` keeps its value.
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
        // Read into a local first, so that text that is no number leaves the optional as it was
        // instead of setting it to 0.
        double T = 0;
        if (!read_number(T, value)) return "a number";
        s.temperature = T;
        return "";
    }
    if (name == "height") return read_number(s.height, value) ? "" : "a number";
    if (name == "piston-speed") return read_number(s.piston_speed, value) ? "" : "a number";
    if (name == "collisions") {
        double D = 0;
        if (!read_number(D, value)) return "a number";
        s.diameter = D;
        return "";
    }
    if (name == "piston") {
        const auto rule = piston_rule_named(value);
        if (rule) s.piston = *rule;
        return rule ? "" : "truvan or elastic";
    }
    return "one of " + setting_names_text("or");
}

std::string setting_names_text(const char* last) {
    std::string text;
    const std::size_t count = std::size(kSettingNames);
    for (std::size_t n = 0; n < count; ++n) {
        // With "or" the last of the seven names (n = 6) is preceded by " or ", names 1 to 5 by ",
        // ", and the first by nothing.
        if (n > 0) text += n + 1 == count ? std::string(" ") + last + " " : ", ";
        text += kSettingNames[n];
    }
    return text;
}

std::vector<std::string> read_settings(
    GasSettings& settings, const std::vector<std::pair<std::string, std::string>>& given,
    const std::function<std::string(const std::string& name, const std::string& value)>& shown) {
    std::vector<std::string> lines;
    for (const auto& [name, value] : given) {
        // A failed value does not end the loop, so one call reports each of them; a name given
        // twice keeps the last value that read.
        if (const std::string expected = read_setting(settings, name, value); !expected.empty()) {
            lines.push_back(shown(name, value) + ": " + expected + " is expected");
        }
    }
    // A field whose text did not read still holds its earlier value, so checking now would judge a
    // value the user never gave.
    if (!lines.empty()) return lines;
    for (const SettingFault& fault : settings_faults(settings)) lines.push_back(fault.message);
    return lines;
}

std::string setting_value(const GasSettings& s, std::string_view name) {
    if (name == "particles") return std::to_string(s.particles);
    if (name == "temperature") return s.temperature ? shortest_string(*s.temperature) : "";
    if (name == "height") return shortest_string(s.height);
    if (name == "piston-speed") return shortest_string(s.piston_speed);
    if (name == "piston") return piston_rule_name(s.piston);
    if (name == "measure-every") return std::to_string(s.measure_every);
    if (name == "collisions") return s.diameter ? shortest_string(*s.diameter) : "";
    return "";
}

// A value that differs from the default's differs in its text too: the
// shortest text of a number is that number's alone.
std::vector<std::pair<std::string, std::string>> changed_settings(const GasSettings& s) {
    const GasSettings d;
    std::vector<std::pair<std::string, std::string>> changed;
    for (const char* name : kSettingNames) {
        std::string value = setting_value(s, name);
        // An unset optional gives "", so a temperature set to exactly 2500/3 still counts as
        // changed, though the default draw has that expectation.
        if (value != setting_value(d, name)) changed.emplace_back(name, std::move(value));
    }
    return changed;
}

}  // namespace particulas
