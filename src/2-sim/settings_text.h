// The settings of a run as text, in the one form an option's value
// (--particles 4000), a line of a record (particles 4000) and a page's
// address (particles=4000) give them: the setting's name and its value.
//
//   particles      a whole number
//   temperature    a number (3200, 1e3)
//   height         a number
//   piston-speed   a number
//   piston         truvan or elastic
//   measure-every  a whole number
//   collisions     a number: the particles' diameter
//
// Reading only reads: whether a value that reads is allowed is
// settings_faults's to say (2-sim/settings.h), so that every way in gives
// the same line for the same bad value.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "2-sim/settings.h"

namespace particulas {

// The names, in the order of GasSettings' fields.
inline constexpr const char* kSettingNames[] = {"particles", "temperature", "height",  "piston-speed",
                                                "piston",    "measure-every", "collisions"};

// The names as a list for a line: "particles, temperature, ..., measure-every
// or collisions" (`last` between the last two).
std::string setting_names_text(const char* last);

bool is_setting(std::string_view name);

// Sets the setting `name` (one of kSettingNames) from `value`: "" when it
// reads, else what was expected instead ("a whole number", "truvan or
// elastic"), for a line that names the value as its caller shows it.
std::string read_setting(GasSettings& settings, std::string_view name, std::string_view value);

// Reads each (name, value) of `given` into `settings` in turn, then checks
// them: a line for each value that does not read ("SHOWN: a whole number
// is expected", SHOWN as `shown` names the name and value, as the caller's
// user typed them), or, when all read, a line for each of settings_faults.
// Empty when every setting is good.
std::vector<std::string> read_settings(
    GasSettings& settings, const std::vector<std::pair<std::string, std::string>>& given,
    const std::function<std::string(const std::string& name, const std::string& value)>& shown);

// The value of the setting `name` (one of kSettingNames), default or not,
// as the shortest text that read_setting reads back as the same value;
// "" for a temperature that is not set (the velocities as drawn).
std::string setting_value(const GasSettings& settings, std::string_view name);

// The settings that differ from a run's that sets none, as (name, value)
// in the order of kSettingNames, each value as setting_value gives it.
// Empty for the default gas.
std::vector<std::pair<std::string, std::string>> changed_settings(const GasSettings& settings);

}  // namespace particulas
