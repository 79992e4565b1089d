#include "6-run/summary_file.h"

#include <iterator>

#include "1-num/number_text.h"
#include "2-sim/gas.h"
#include "2-sim/settings_text.h"
#include "6-run/quote.h"

namespace particulas {

namespace {

// A name as messages show it (bare()), with its spaces escaped too.
std::string spaced(const std::string& shown) {
    std::string text;
    for (const char c : shown) {
        if (c == ' ') {
            text += "\\x20";
        } else {
            text += c;
        }
    }
    return text;
}

std::string seed_from(const Run& run) {
    if (run.settings().replay) return "record";
    return run.settings().seconds ? "option" : "clock";
}

// The settings that make a run's data, each under the name of its option
// (without the dashes): a setting of its own is one line here.
struct SummarySetting {
    const char* key;
    std::string (*value)(const Run& run);
};

// A setting of the gas, as the run started it (a replay's from its
// record), in the text an option takes (2-sim/settings_text.h).
template <std::size_t I>
constexpr SummarySetting kGasSetting{
    kSettingNames[I], [](const Run& run) { return setting_value(run.gas_settings(), kSettingNames[I]); }};

static_assert(std::size(kSettingNames) == 7, "each setting of the gas has its line below");
constexpr SummarySetting kSettings[] = {
    {"seed", [](const Run& run) { return std::to_string(run.seed()); }},
    {"seed_from", seed_from},
    {"sweeps", [](const Run& run) { return std::to_string(run.settings().sweeps); }},
    kGasSetting<0>,
    kGasSetting<1>,
    kGasSetting<2>,
    kGasSetting<3>,
    kGasSetting<4>,
    kGasSetting<5>,
    kGasSetting<6>,
    {"keys", [](const Run& run) { return std::to_string(run.keys_given()); }},
    {"events", [](const Run& run) { return std::to_string(run.events_given()); }},
    {"replay", [](const Run& run) { return spaced(bare(run.settings().replay_name)); }},
};

void add_line(std::string& text, const char* key, const std::string& value) {
    text.append(key).append("=").append(value).append("\n");
}

void add_moments(std::string& text, const char* quantity, const Moments& moments) {
    const std::string name(quantity);
    add_line(text, (name + "_mean").c_str(), shortest_string(mean_of(moments)));
    add_line(text, (name + "_sd").c_str(), shortest_string(standard_deviation(moments)));
    add_line(text, (name + "_se").c_str(), shortest_string(standard_error(moments)));
}

}  // namespace

std::string summary_file_text(const Run& run, const SummaryExtras& extras) {
    std::string text;
    add_line(text, "program", "particulas");
    add_line(text, "version", extras.version);
    for (const SummarySetting& setting : kSettings) add_line(text, setting.key, setting.value(run));
    const RunStatistics& statistics = run.statistics();
    add_line(text, "skip", std::to_string(statistics.skip));
    add_line(text, "passes", std::to_string(run.end().passes));
    add_line(text, "end", cause_name(run.end().cause));
    add_line(text, "ended_by", run.end().ended_by);
    add_line(text, "status", std::to_string(extras.status));
    add_line(text, "measurements", std::to_string(statistics.measured));
    add_line(text, "used", std::to_string(statistics.PVT.count));
    add_line(text, "N", std::to_string(particle_count(run.gas())));
    add_moments(text, "P", statistics.P);
    add_moments(text, "T", statistics.T);
    add_moments(text, "PVT", statistics.PVT);
    add_line(text, "folder", spaced(run.settings().folder));
    add_line(text, "histograms", std::to_string(run.histograms_written()));
    std::string files;
    std::vector<std::string> names = run.files_written(false);
    names.insert(names.end(), extras.files.begin(), extras.files.end());
    // Both lists hold the names as messages show them already.
    for (const std::string& name : names) {
        if (!files.empty()) files += ' ';
        files += spaced(name);
    }
    add_line(text, "files", files);
    return text;
}

}  // namespace particulas
