/*
 * Turns the words of the command line into an Options, or into a message of what is wrong with
 * them. parse_command_line() walks the words, and take_option() finds each option in kOptions and
 * calls the setter kept there, which stores the value and returns "" or a message. The walk stops
 * at the first message. Rules between options are tested after it, so they hold in whatever order
 * the options were given; the gas settings are only collected on the way and read then too.
 * usage_text() builds its list of options from the same kOptions.
 */
#include "7-desktop/cli.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "1-num/number_read.h"
#include "2-sim/settings_text.h"
#include "6-run/gas_event.h"
#include "6-run/quote.h"
#include "6-run/key_names.h"
#include "6-run/pace.h"

namespace particulas {

namespace {

// A whole decimal number in [low, high], nothing else: no sign unless
// negative numbers are allowed, no spaces, no trailing text.
std::optional<long> whole_number(const std::string& text, long low, long high) {
    long value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first == last) return std::nullopt;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // from_chars stops at the first character that is no part of the number, so ptr shows trailing
    // text: "12x" leaves it at the x. A number too large for a long comes back as an error in ec,
    // as does text that starts with a space or a plus sign.
    if (ec != std::errc() || ptr != last || value < low || value > high) return std::nullopt;
    return value;
}

// What each option sets, from its value: "" when the value is good, else
// what is wrong with it.
template <bool Options::*flag>
std::string set_flag(Options& o, const std::string&) {
    // The value is not looked at: take_option() refuses one given to a flag and passes "" here.
    o.*flag = true;
    return "";
}

std::string set_seed(Options& o, const std::string& value) {
    const auto seed = whole_number(value, 0, 65535);
    if (!seed) return "invalid seed " + quote_argument(value) + ": a whole number from 0 to 65535 is expected";
    // The range just tested is that of sixteen unsigned bits, so the cast loses nothing; 65536 has
    // been refused by now.
    o.seed = static_cast<std::uint16_t>(*seed);
    return "";
}

std::string set_sweeps(Options& o, const std::string& value) {
    // With the largest long as the upper bound, the range test refuses only what is below 1; a
    // count too large for a long fails in whole_number() as an overflow.
    const auto sweeps = whole_number(value, 1, std::numeric_limits<long>::max());
    if (!sweeps) return "invalid sweep count " + quote_argument(value) + ": a whole number of at least 1 is expected";
    o.sweeps = *sweeps;
    return "";
}

std::string set_skip(Options& o, const std::string& value) {
    const auto skip = whole_number(value, 0, std::numeric_limits<long>::max());
    if (!skip) return "invalid measurement count " + quote_argument(value) + ": a whole number of at least 0 is expected";
    o.skip = *skip;
    return "";
}

std::string set_key(Options& o, const std::string& value) {
    // The first colon splits the value, so any later one belongs to the key: "5::" is pass 5 and
    // the name ":".
    const auto colon = value.find(':');
    if (colon == std::string::npos) return "invalid key " + quote_argument(value) + ": PASS:KEY is expected, as in 300:I";
    const auto pass = whole_number(value.substr(0, colon), 1, std::numeric_limits<long>::max());
    if (!pass) return "invalid pass in key " + quote_argument(value) + ": passes count from 1";
    const std::string_view name = std::string_view(value).substr(colon + 1);
    // The words for gas events are looked up before the key names, so one of them never reaches
    // key_codes(). An entry carries key codes or an event, and leaves the other empty.
    if (const auto event = gas_event_named(name)) {
        o.keys.push_back({*pass, {}, {*event}});
        return "";
    }
    const auto codes = key_codes(name);
    if (!codes) {
        return "unknown key name " + quote_argument(value.substr(colon + 1)) + " in " + quote_argument(value);
    }
    // Entries are appended as they come and not sorted by pass: "--key 300:I --key 1:H" leaves
    // pass 300 first in the list.
    o.keys.push_back({*pass, *codes, {}});
    return "";
}

std::string set_pace(Options& o, const std::string& value) {
    // Bounded here, before anything turns it into a time: a pace of 1e-300
    // would make an interval no clock can hold.
    const auto pace = value == "max" ? std::optional<double>(0) : read_positive_real(value);
    // max has become 0 above, which the first test lets past the limits; as a pace, 0 therefore
    // stands for no limit at all. The limits themselves are allowed values.
    if (!pace || (*pace != 0 && (*pace < kSlowestPace || *pace > kFastestPace))) {
        return "invalid pace " + quote_argument(value) +
               ": a number of sweeps a second from 0.001 to 1000000, or max, is expected";
    }
    o.pace = *pace;
    return "";
}

// A setting of the gas: kept as given, read once the line is read.
template <const char* setting>
std::string set_gas(Options& o, const std::string& value) {
    // Nothing is checked here, so a bad value does not stop the walk, and gas_faults() can report
    // all the bad ones together. A setting given twice is listed twice, in the order given.
    o.settings_given.emplace_back(setting, value);
    return "";
}

std::string set_language(Options& o, const std::string& value) {
    // Stored before it is tested: an unknown name leaves the language empty, but the message then
    // ends the parse anyway.
    o.language = language_named(value);
    if (!o.language) return "invalid language " + quote_argument(value) + ": pt (Portuguese) or en (English) is expected";
    return "";
}

// An option that names a file (or, for --output, a folder).
template <std::string Options::*name, const char* option, const char* what>
std::string set_name(Options& o, const std::string& value) {
    // An empty name has to be refused because the checks in parse_command_line() take an empty
    // string to mean that the option was not given. "--replay=" would otherwise pass for a line
    // without --replay.
    if (value.empty()) return std::string("option ") + option + " needs " + what;
    o.*name = value;
    return "";
}

// Named arrays, since a string literal cannot be a template argument. The same array gives an
// entry its name in kOptions and set_name() the name for its message, which keeps the two alike.
constexpr char kScreenshot[] = "--screenshot", kScreenshotWindow[] = "--screenshot-window", kRecord[] = "--record",
               kReplay[] = "--replay", kTable[] = "--table", kOutput[] = "--output", kSummary[] = "--summary";
constexpr char kFileName[] = "a file name", kFolderName[] = "a folder name";
// These go without the dashes, as read_settings() receives them; the messages put "--" in front
// again. Each must be spelled as its option in kOptions, or a message would name an option that
// does not exist.
constexpr char kParticlesSetting[] = "particles", kTemperatureSetting[] = "temperature",
               kHeightSetting[] = "height", kPistonSpeedSetting[] = "piston-speed", kPistonSetting[] = "piston",
               kMeasureEverySetting[] = "measure-every", kCollisionsSetting[] = "collisions";

// The one list of the options, in the order --help gives them.  Each help
// line after the first is indented under it; an example starts with two
// spaces more.
constexpr CommandLineOption kOptions[] = {
    {"--headless", "", set_flag<&Options::headless>,
     "run without a window (the picture is drawn in memory)\n"
     "  particulas --headless --sweeps 4000"},
    {"--seed", "N", set_seed,
     "seed the gas with N (0 to 65535) instead of the clock\n"
     "  particulas --seed 42"},
    {"--sweeps", "N", set_sweeps,
     "end after pass N, as if ESC were pressed then\n"
     "  particulas --headless --sweeps 20000"},
    {"--key", "PASS:KEY", set_key,
     "press KEY just before the key poll of pass PASS\n"
     "(passes count from 1; repeatable).  KEY is one\n"
     "character, ESC, ENTER, TAB, BACKSPACE, UP, DOWN, LEFT,\n"
     "RIGHT, PGUP, PGDN, HOME, END, INS, DEL, F1..F10,\n"
     "ALT+F1..ALT+F10, #N for the raw code N (0 to 255), or\n"
     "heat or cool: T up or down by 10 % in that key poll\n"
     "  particulas --headless --sweeps 500 --key 1:H --key 300:I"},
    {"--particles", "N", set_gas<kParticlesSetting>,
     "a gas of N particles (1 to 10000000) instead of 1000\n"
     "  particulas --particles 4000"},
    {"--temperature", "T", set_gas<kTemperatureSetting>,
     "start the gas at the temperature T (1e-30 to 1e30):\n"
     "the velocities drawn as always, then scaled to T\n"
     "  particulas --temperature 300"},
    {"--height", "L", set_gas<kHeightSetting>,
     "start the piston at Ly = L (20 to 300) instead of 300,\n"
     "the gas drawn in the box below it\n"
     "  particulas --height 150 --piston-speed 0"},
    {"--piston-speed", "U", set_gas<kPistonSpeedSetting>,
     "move the piston at U (0 to 1000, in the particles'\n"
     "units of length and time) instead of 5; 0 holds it\n"
     "  particulas --piston-speed 0"},
    {"--piston", "RULE", set_gas<kPistonSetting>,
     "how the piston turns a particle back: truvan, the\n"
     "program's own rule (-Vy - 2 Vtruvan), or elastic, a\n"
     "moving wall (2u - Vy), which heats the gas it presses\n"
     "  particulas --piston elastic"},
    {"--measure-every", "S", set_gas<kMeasureEverySetting>,
     "measure every S sweeps (1 to 1000000) instead of 200\n"
     "  particulas --measure-every 50"},
    {"--collisions", "D", set_gas<kCollisionsSetting>,
     "the particles are hard spheres of diameter D that\n"
     "collide elastically, instead of free points; D > 0, as\n"
     "narrow as the box the run reaches, and all of them\n"
     "filling at most half of it\n"
     "  particulas --collisions 10 --piston-speed 0"},
    {"--pace", "N", set_pace,
     "at most N sweeps a second (0.001 to 1000000), or max for\n"
     "as fast as the machine goes.  A window starts at 200,\n"
     "which the eye can follow; a headless run goes flat out\n"
     "  particulas --pace 20    particulas --pace max"},
    {kScreenshot, "FILE", set_name<&Options::screenshot, kScreenshot, kFileName>,
     "write the picture as it stands at the end to FILE (PNG);\n"
     "FILE may not be one of the run's own data files\n"
     "  particulas --headless --seed 7 --sweeps 25 --screenshot shot.png"},
    {kScreenshotWindow, "FILE", set_name<&Options::screenshot_window, kScreenshotWindow, kFileName>,
     "write the picture and the panel beside it, as they\n"
     "stand at the end, to FILE (PNG); also headless\n"
     "  particulas --headless --sweeps 2000 --screenshot-window w.png"},
    {kRecord, "FILE", set_name<&Options::record, kRecord, kFileName>,
     "write the seed, every key and the end of the run to\n"
     "FILE, from which --replay runs it again\n"
     "  particulas --record lesson.txt"},
    {kReplay, "FILE", set_name<&Options::replay, kReplay, kFileName>,
     "run the record FILE again, to the same bytes in every\n"
     "file (not with --seed or --key; --sweeps ends it early)\n"
     "  particulas --headless --replay lesson.txt"},
    {kTable, "FILE", set_name<&Options::table, kTable, kFileName>,
     "also write every measurement to FILE as a CSV table\n"
     "for spreadsheets, one row each\n"
     "  particulas --headless --sweeps 20000 --table gas.csv"},
    {kOutput, "DIR", set_name<&Options::output, kOutput, kFolderName>,
     "write every file of the run into DIR, made if missing;\n"
     "a relative FILE of the screenshots, --record or\n"
     "--table is taken in DIR, that of --replay where you are\n"
     "  particulas --output runs/monday --table gas.csv"},
    {"--from-menu", "", set_flag<&Options::from_menu>,
     "write the files into a new folder of the run's own,\n"
     "named by its date, time and seed, in particulas/ in\n"
     "your documents folder, and say where; the menu entry\n"
     "starts the program so (not with --output)\n"
     "  particulas --from-menu"},
    {"--lang", "pt|en", set_language,
     "the panel's language: pt (Portuguese) or en (English).\n"
     "Without it the locale chooses (LC_ALL, else LC_MESSAGES,\n"
     "else LANG): pt for pt_BR.UTF-8 and every pt*, else en\n"
     "  particulas --lang pt"},
    {kSummary, "FILE", set_name<&Options::summary, kSummary, kFileName>,
     "at the end, write the run's settings, its end, the mean,\n"
     "standard deviation and standard error of P, T and P.V/T\n"
     "and its files to FILE, one key=value a line\n"
     "  particulas --headless --seed 7 --sweeps 30000 --summary sum.txt"},
    {"--skip", "K", set_skip,
     "leave the first K measurements out of the statistics\n"
     "of the --summary file\n"
     "  particulas --headless --sweeps 30000 --summary s.txt --skip 10"},
    {"--quiet", "", set_flag<&Options::quiet>, "no status line and no summary on a terminal"},
    {"--help", "", set_flag<&Options::help>, "show this help and exit", "-h"},
    {"--version", "", set_flag<&Options::version>, "show the version and exit"},
};

// The result points into kOptions, which lasts as long as the program, so it may be kept; it is
// null for an unknown name. Names must match whole: "--sweep" does not find --sweeps.
const CommandLineOption* option_named(std::string_view name) {
    for (const CommandLineOption& option : kOptions) {
        // Most options have an empty alias, which is ruled out first so that it cannot match an
        // empty name.
        if (option.name == name || (!option.alias.empty() && option.alias == name)) return &option;
    }
    return nullptr;
}

// The column the help of every option starts in.
constexpr std::size_t kHelpColumn = 22;

// An option's lines in --help: its name and value, then its help beside
// them (or below, when they are too long), each further line under it.
std::string help_of(const CommandLineOption& option) {
    std::string text = "  ";
    text.append(option.name);
    if (!option.value.empty()) text.append(" ").append(option.value);
    // At least two spaces must fit between the option and its help. "  --measure-every S" is 19
    // characters and gets 3 spaces to reach column 22, while "  --screenshot-window FILE" is 26
    // and sends its help to the next line.
    if (text.size() + 1 < kHelpColumn) {
        text.append(kHelpColumn - text.size(), ' ');
    } else {
        text.append("\n").append(kHelpColumn, ' ');
    }
    // The indent is added after each line break, so a help text must not end in one: the last
    // break is added below, and one of its own would leave a line of blanks.
    for (const char c : option.help) {
        text.push_back(c);
        if (c == '\n') text.append(kHelpColumn, ' ');
    }
    text.push_back('\n');
    return text;
}

}  // namespace

// A view of the list itself, not a copy, in the order of --help.
std::span<const CommandLineOption> command_line_options() { return kOptions; }

// A new entry in kOptions shows up here by itself. The text around the options is fixed, and has
// to be changed by hand when the keys, the steps of the pace or the exit statuses change.
std::string usage_text() {
    std::string options;
    for (const CommandLineOption& option : kOptions) options += help_of(option);
    return
        "Usage: particulas [OPTION]...\n"
        "An ideal gas of 1000 free particles in a box closed by a moving piston.\n"
        "It shows the gas, writes the pressures on three walls to pressao.dat and\n"
        "P.V/T to pvt.dat every 200 sweeps, and a histogram of the y velocities to\n"
        "VEL_n.DAT when H is pressed.  Keys: H histogram, I reverse the piston,\n"
        "> (or .) heat and < (or ,) cool the gas by 10 %, ESC end; + and - step\n"
        "the pace through 20, 50, 100, 200, 500, 1000, 2000 sweeps a second and\n"
        "flat out, Space pauses and resumes (in the window, and on the terminal of\n"
        "a headless run; they change no data file); in the window, Tab hides and\n"
        "shows the panel of readings.\n"
        "\n"
        "Options:\n" +
        options +
        "\n"
        "The files are written in the current folder (or DIR, or a folder of the\n"
        "run's own with --from-menu), which one run at a time can use: a second\n"
        "run there is refused while the first goes on, and a run that empties the\n"
        "data files of an earlier one says so.  A file that cannot be written is\n"
        "named once and left ending in its last whole line.  On a terminal a\n"
        "headless run shows its progress, and every run ends with a summary: the\n"
        "mean P.V/T, the seed, the files written.  --summary FILE writes a fuller\n"
        "one to FILE, whatever stderr is.  The panel speaks Portuguese for a pt*\n"
        "locale (LC_ALL, LC_MESSAGES, LANG), else English.\n"
        "\n"
        "Exit status: 0 when all went well; 1 when a data file, a screenshot, the\n"
        "table, the record or the summary could not be written, or a data file was\n"
        "removed or replaced during the run (the run goes on without it); 2 for a\n"
        "bad command line (a file name that clashes with the run's files among\n"
        "them), a record that cannot be replayed, an output folder that cannot be\n"
        "made or data files there that are one file; 3 when another run is writing\n"
        "its files in the folder; 4 when the display was lost during the run (it\n"
        "ended as on ESC, its files complete); 5 when the system would give no more\n"
        "memory (the run ended as on ESC, its files complete, or no file was\n"
        "touched); 255 when no window could be opened, or the display did not\n"
        "answer within 5 seconds.\n";
}

namespace {

// An option, "--name" or "--name=value", or "-h"; any other word, and "-"
// alone, is an argument, which the program takes none of.
bool is_option(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

// The option `arguments[n]` with its value, set in `options`, and n past
// its value; "" or what is wrong.
std::string take_option(const std::vector<std::string>& arguments, std::size_t& n, Options& options) {
    // A copy, because the name is cut at the equals sign below, while the message for an unknown
    // option quotes the word as it was given.
    std::string name = arguments[n];
    std::optional<std::string> inline_value;
    // Only words with two dashes are split, and at the first equals sign: "--table=a=b.csv" gives
    // the name --table and the value "a=b.csv". "-h=x" stays whole and is then unknown. The value
    // must be taken before the name is shortened.
    if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
        inline_value = name.substr(equals + 1);
        name.resize(equals);
    }
    const CommandLineOption* option = option_named(name);
    if (option == nullptr) return "unknown option " + quote_argument(arguments[n]);
    // An entry without a value name is a flag. Even "--quiet=" is refused, since an empty value
    // after the equals sign is still a value given.
    if (option->value.empty()) {
        if (inline_value) return "option " + quote_argument(name) + " takes no value";
        return option->set(options, "");
    }
    if (inline_value) return option->set(options, *inline_value);
    if (n + 1 >= arguments.size()) return "option " + name + " needs a value";
    // The next word is the value whatever it looks like, so "--seed --quiet" complains of the seed
    // "--quiet" and does not set the flag. Moving n on keeps the caller's loop from reading the
    // value as an option.
    return option->set(options, arguments[++n]);
}

// The settings given, read into o.gas and checked: "" when all are good,
// else a line each bad one.
std::string gas_faults(Options& o) {
    // The function passed in shows a setting in the messages in one form, "--height 5", whether it
    // was given with a space or with an equals sign.
    const std::vector<std::string> lines = read_settings(
        o.gas, o.settings_given,
        [](const std::string& name, const std::string& value) { return "--" + name + " " + quote_argument(value); });
    std::string text;
    // The first line goes without the program's name and every later one starts with it, so the
    // caller has to put the name only before the whole text. With two bad settings the text is
    // "first", a line break, then "particulas: second".
    for (const std::string& line : lines) text += (text.empty() ? "" : "\nparticulas: ") + line;
    return text;
}

}  // namespace

ParsedCommandLine parse_command_line(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    Options& o = parsed.options;
    // Returns a copy of `parsed` with the message in it, so anything else the result should carry
    // must be set before the call. The options read up to then stay in it.
    auto fail = [&parsed](const std::string& message) {
        parsed.error = message;
        return parsed;
    };
    for (std::size_t n = 0; n < arguments.size(); ++n) {
        // "--" ends the options: whatever follows is an argument.
        const bool options_end = arguments[n] == "--";
        // Steps past "--" to look at what follows. As the last word it is harmless: n is then the
        // size, the test below is false without touching the list, and the loop ends. A "--" that
        // serves as an option's value never gets here, as take_option() has stepped over it.
        if (options_end) ++n;
        if (n < arguments.size() && (options_end || !is_option(arguments[n]))) {
            return fail("unexpected argument " + quote_argument(arguments[n]));
        }
        if (options_end) break;
        // The first bad option ends the parse, so one message is given even if later words are
        // wrong too. --help does not cut the walk short: it sets a flag, and the words after it
        // are still checked.
        if (const std::string error = take_option(arguments, n, o); !error.empty()) return fail(error);
    }
    // A replay's gas and keys are those of its record, and only those.
    if (!o.replay.empty() && o.seed) {
        return fail("--seed cannot be given with --replay: the record holds the seed of the run");
    }
    if (!o.replay.empty() && !o.keys.empty()) {
        return fail("--key cannot be given with --replay: the record holds every key of the run");
    }
    // Comes before the settings are read, so with --replay the clash is what gets reported, even
    // if the setting's value is bad as well. Of several settings, the first one given is named.
    if (!o.replay.empty() && !o.settings_given.empty()) {
        return fail("--" + o.settings_given.front().first +
                    " cannot be given with --replay: the record holds the settings of the run");
    }
    if (o.from_menu && !o.output.empty()) {
        return fail("--output cannot be given with --from-menu: a run from the menu makes a folder of its own");
    }
    // Run even when no setting was given, with an empty list. From here on o.gas holds the
    // settings as read.
    if (const std::string faults = gas_faults(o); !faults.empty()) {
        // Set before fail() copies the result; it marks this failure, alone among those here, as
        // one of values given to the gas.
        parsed.bad_values = true;
        return fail(faults);
    }
    // "--skip 0" passes without --summary, since it leaves nothing out.
    if (o.skip > 0 && o.summary.empty()) {
        return fail("--skip needs --summary: it leaves measurements out of the summary file's statistics");
    }
    return parsed;
}

}  // namespace particulas
