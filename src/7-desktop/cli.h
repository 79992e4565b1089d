// The command line: options only, from one table (command_line_options);
// "--" ends them, and the program takes no other argument.  With no
// arguments the program runs as it always has: a window, a gas seeded from
// the clock, no end but ESC.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "2-sim/settings.h"
#include "4-view/panel_words.h"
#include "6-run/keyboard.h"

namespace particulas {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<std::uint16_t> seed;  // nullopt: the clock
    long sweeps = 0;                    // end after this pass; 0: no limit
    // Sweeps a second, kSlowestPace to kFastestPace (6-run/pace.h); 0: flat
    // out (--pace max); nullopt: the front end's own (a window kWindowPace,
    // a headless run flat out).
    std::optional<double> pace;
    std::string screenshot;             // PNG of the picture at the end
    std::string screenshot_window;      // PNG of the picture and the panel at the end
    std::vector<ScriptedKey> keys;
    std::string record;                 // --record: the record to write
    std::string replay;                 // --replay: the record to run again
    std::string table;                  // --table: the CSV table to write
    std::string output;                 // --output: the folder of every file
    // --from-menu: the files go into a new folder of the run's own under
    // the user's documents folder.
    bool from_menu = false;
    std::optional<Language> language;   // --lang; nullopt: the locale's
    std::string summary;                // --summary: the summary file to write at the end
    long skip = 0;                      // --skip: measurements left out of its statistics
    bool quiet = false;                 // no status line, no summary
    // The gas's settings (--particles, --temperature, --height,
    // --piston-speed, --piston, --measure-every, --collisions), good as
    // settings_faults has it once the line is parsed.
    GasSettings gas;
    // Those options as given, name ("particles") and value, in their
    // order: read into `gas` once the whole line is read.
    std::vector<std::pair<std::string, std::string>> settings_given;
};

// One option of the command line: the one place its name, its value, what
// it sets and its help are written, which the parser, --help and the
// manual page's test (through --help) all read.
struct CommandLineOption {
    std::string_view name;   // "--seed"
    std::string_view value;  // what it takes, as --help names it ("N"); "" for none
    // Sets what the option asks from its value: "" when the value is good,
    // else what is wrong with it.
    std::string (*set)(Options& options, const std::string& value);
    std::string_view help;   // its lines in --help, "\n" between them
    std::string_view alias = "";  // another name for it ("-h")
};

// Every option, in the order --help gives them.
std::span<const CommandLineOption> command_line_options();

struct ParsedCommandLine {
    Options options;
    std::string error;  // empty when the line was good
    // The error is the gas's settings' bad values, one line each (the
    // lines after the first start "particulas: "): each says what is
    // allowed, so --help need not be named.
    bool bad_values = false;
};

ParsedCommandLine parse_command_line(const std::vector<std::string>& arguments);

// The --help text.
std::string usage_text();

}  // namespace particulas
