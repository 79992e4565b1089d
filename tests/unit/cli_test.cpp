#include <gtest/gtest.h>

#include "7-desktop/cli.h"
#include "6-run/quote.h"

namespace particulas {
namespace {

// Names the vector type once, so that a braced list can stand for a command line in each call. The
// list starts at the first real argument, with no program name before it.
ParsedCommandLine parse(std::vector<std::string> args) { return parse_command_line(args); }

// "--" ends the options; a value may still begin with a dash.
TEST(CommandLine, TwoDashesEndTheOptions) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--"}, {"--headless", "--"}}) {
        EXPECT_EQ(parse(args).error, "") << args.size();
    }
    EXPECT_TRUE(parse({"--headless", "--"}).options.headless);
    EXPECT_EQ(parse({"--table", "-t.csv"}).options.table, "-t.csv");
    EXPECT_EQ(parse({"--table", "--"}).options.table, "--") << "the value of an option is never an option";
}

// The table is what --help shows and what the parser takes: each option is
// listed, and each one listed is taken, with its value when it has one.
TEST(CommandLine, TheTableIsWhatHelpListsAndWhatIsTaken) {
    const std::string help = usage_text();
    for (const CommandLineOption& option : command_line_options()) {
        const std::string head = "  " + std::string(option.name) + (option.value.empty() ? "" : " ") +
                                 std::string(option.value);
        const bool listed = help.find("\n" + head + " ") != std::string::npos ||
                            help.find("\n" + head + "\n") != std::string::npos;
        EXPECT_TRUE(listed) << head;
        std::vector<std::string> args{std::string(option.name)};
        // A good value for each: 7 where it is allowed.
        const std::string value = option.name == "--key"      ? "1:H"
                                  : option.name == "--height" ? "150"
                                  : option.name == "--piston" ? "elastic"
                                  : option.name == "--lang"   ? "pt"
                                                              : "7";
        if (!option.value.empty()) args.push_back(value);
        // --skip is taken only with the file whose statistics it changes.
        if (option.name == "--skip") args.insert(args.end(), {"--summary", "s.txt"});
        EXPECT_EQ(parse(args).error, "") << option.name;
    }
    EXPECT_TRUE(parse({"-h"}).options.help);
}

TEST(CommandLine, NoArgumentsIsTheClassicRun) {
    const auto p = parse({});
    ASSERT_EQ(p.error, "");
    EXPECT_FALSE(p.options.headless);
    // Absence has to stay distinct from a given 0, which is itself a valid seed.
    EXPECT_FALSE(p.options.seed.has_value());
    // Zero can stand for "not given" because a given count must be at least 1.
    EXPECT_EQ(p.options.sweeps, 0);
    EXPECT_FALSE(p.options.pace.has_value()) << "each front end has a pace of its own";
    EXPECT_TRUE(p.options.keys.empty());
}

TEST(CommandLine, OptionsAndTheirValues) {
    const auto p = parse({"--headless", "--seed", "65535", "--sweeps=20000", "--key", "1:H", "--key=300:ALT+F2",
                          "--key", "7:#0", "--pace", "12.5", "--screenshot", "shot.png",
                          "--screenshot-window=window.png"});
    ASSERT_EQ(p.error, "");
    const Options& o = p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 65535);
    EXPECT_EQ(o.sweeps, 20000);
    EXPECT_EQ(o.pace, 12.5);
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.screenshot_window, "window.png");
    ASSERT_EQ(o.keys.size(), 3u);
    EXPECT_EQ(o.keys[0].pass, 1);
    EXPECT_EQ(o.keys[0].codes, (std::vector<std::uint8_t>{72}));
    EXPECT_EQ(o.keys[1].pass, 300);
    EXPECT_EQ(o.keys[1].codes, (std::vector<std::uint8_t>{0, 105}));
    EXPECT_EQ(o.keys[2].codes, (std::vector<std::uint8_t>{0}));
    EXPECT_EQ(parse({"--seed", "0"}).options.seed, 0);
    for (const auto& [text, pace] : {std::pair{"2.5e1", 25.0}, {"5.", 5.0}, {".5", 0.5}, {"1E+2", 100.0}}) {
        EXPECT_EQ(parse({"--pace", text}).options.pace, pace) << text;
    }
    const auto classroom = parse({"--record", "r.txt", "--table=t.csv", "--output", "runs/1", "--quiet"});
    ASSERT_EQ(classroom.error, "");
    EXPECT_EQ(classroom.options.record, "r.txt");
    EXPECT_EQ(classroom.options.table, "t.csv");
    EXPECT_EQ(classroom.options.output, "runs/1");
    EXPECT_TRUE(classroom.options.quiet);
    const auto replay = parse({"--replay", "r.txt", "--sweeps", "50", "--record", "again.txt"});
    ASSERT_EQ(replay.error, "");
    EXPECT_EQ(replay.options.replay, "r.txt");
    EXPECT_EQ(replay.options.sweeps, 50);
    EXPECT_EQ(parse({"--key", "2::"}).options.keys.at(0).codes, (std::vector<std::uint8_t>{':'}));
    const auto summary = parse({"--summary", "s.txt", "--skip=12"});
    ASSERT_EQ(summary.error, "");
    EXPECT_EQ(summary.options.summary, "s.txt");
    EXPECT_EQ(summary.options.skip, 12);
}

// The panel's language, and a run from the menu, which makes its own
// folder and so takes no --output.
TEST(CommandLine, TheLanguageAndARunFromTheMenu) {
    EXPECT_FALSE(parse({}).options.language) << "the locale's, unless --lang says";
    EXPECT_EQ(parse({"--lang", "pt"}).options.language, Language::portuguese);
    EXPECT_EQ(parse({"--lang=en"}).options.language, Language::english);
    for (const char* bad : {"PT", "pt_BR", "de", ""}) {
        EXPECT_EQ(parse({"--lang", bad}).error,
                  "invalid language '" + std::string(bad) + "': pt (Portuguese) or en (English) is expected");
    }
    EXPECT_FALSE(parse({}).options.from_menu);
    const auto menu = parse({"--from-menu", "--seed", "42"});
    ASSERT_EQ(menu.error, "");
    EXPECT_TRUE(menu.options.from_menu);
    EXPECT_EQ(parse({"--from-menu", "--output", "runs"}).error,
              "--output cannot be given with --from-menu: a run from the menu makes a folder of its own");
}

// The pace is bounded as text is read, before anything turns it into a
// time: 1e-300 sweeps a second would be an interval no clock holds, and
// whatever is refused says what is taken.
TEST(CommandLine, ThePaceIsBoundedOrMax) {
    // Both bounds are accepted themselves. "max" is stored as 0.0, which cannot be mistaken for a
    // given pace since the smallest is 0.001.
    for (const auto& [text, pace] : {std::pair{"0.001", 0.001}, {"1e6", 1e6}, {"1000000", 1e6}, {"max", 0.0}}) {
        const auto p = parse({"--pace", text});
        EXPECT_EQ(p.error, "") << text;
        EXPECT_EQ(p.options.pace, pace) << text;
    }
    // 0.0009 and 1000000.5 lie just outside the bounds. The word is matched whole and in lower
    // case, so "MAX" and "max " are refused.
    for (const char* text : {"0", "0.0009", "1e-300", "1000000.5", "1e7", "MAX", "max ", "maximum", "-max", ""}) {
        const auto p = parse({"--pace", text});
        EXPECT_NE(p.error.find("invalid pace"), std::string::npos) << "'" << text << "': " << p.error;
        EXPECT_NE(p.error.find("0.001 to 1000000, or max"), std::string::npos) << text;
    }
}

TEST(CommandLine, BadValuesSayWhatIsExpected) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--seed", "70000"}, "0 to 65535"},
        {{"--seed", "abc"}, "invalid seed 'abc'"},
        {{"--seed", " 5"}, "invalid seed"},
        {{"--seed", "+5"}, "invalid seed"},
        {{"--sweeps", "-3"}, "at least 1"},
        {{"--sweeps", "99999999999999999999"}, "invalid sweep count"},
        {{"--key", "5:NOPE"}, "unknown key name 'NOPE'"},
        {{"--key", "0:H"}, "passes count from 1"},
        {{"--key", "H"}, "PASS:KEY"},
        {{"--pace", "-1"}, "invalid pace"},
        {{"--pace", "inf"}, "invalid pace"},
        {{"--pace", "nan"}, "invalid pace"},
        {{"--pace", " 5"}, "invalid pace"},
        {{"--pace", "0x10"}, "invalid pace"},
        {{"--pace", "5e"}, "invalid pace"},
        {{"--pace", "1e999"}, "invalid pace"},
        {{"--pace", "1e-400"}, "invalid pace"},
        {{"--seed"}, "needs a value"},
        {{"--headless=1"}, "takes no value"},
        {{"-x"}, "unknown option '-x'"},
        {{"--bogus=1"}, "unknown option '--bogus=1'"},
        // The program takes options only; "--" ends them.
        {{"foo"}, "unexpected argument 'foo'"},
        {{"--headless", "run1"}, "unexpected argument 'run1'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--", "--headless"}, "unexpected argument '--headless'"},
        {{"--headless", "--", "x"}, "unexpected argument 'x'"},
        {{"--seed", "3", "4"}, "unexpected argument '4'"},
        {{"--screenshot="}, "needs a file name"},
        {{"--screenshot-window", ""}, "--screenshot-window needs a file name"},
        {{"--screenshot-window"}, "needs a value"},
        {{"--record"}, "needs a value"},
        {{"--record="}, "option --record needs a file name"},
        {{"--replay", ""}, "option --replay needs a file name"},
        {{"--table="}, "option --table needs a file name"},
        {{"--output="}, "option --output needs a folder name"},
        {{"--quiet=yes"}, "takes no value"},
        // A replay's seed and keys are its record's.
        {{"--replay", "r.txt", "--seed", "4"}, "--seed cannot be given with --replay"},
        {{"--key", "3:H", "--replay=r.txt"}, "--key cannot be given with --replay"},
        {{"--summary="}, "option --summary needs a file name"},
        {{"--summary", "s.txt", "--skip", "-1"}, "invalid measurement count '-1'"},
        {{"--summary", "s.txt", "--skip", "1.5"}, "invalid measurement count"},
        // --skip changes nothing but the summary file.
        {{"--skip", "3"}, "--skip needs --summary"},
    };
    for (const auto& [args, words] : cases) {
        const auto p = parse(args);
        EXPECT_NE(p.error.find(words), std::string::npos) << args[0] << ": " << p.error;
    }
}

// An argument echoed in a message can neither drive the terminal nor hide a
// byte: control characters, bytes that are not UTF-8 and backslashes are
// written out; text in any script is shown as it is.
TEST(CommandLine, EchoedArgumentsShowEveryByte) {
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "'abc'"},
        {"\x1b]0;pwned\x07", "'\\x1b]0;pwned\\x07'"},
        {"a\nb\rc\td", "'a\\x0ab\\x0dc\\x09d'"},
        {std::string("nul\0here", 8), "'nul\\x00here'"},
        {"\x7f", "'\\x7f'"},
        {"a\\x41", "'a\\\\x41'"},           // a backslash is not taken for an escape
        {"Grüße, 温度", "'Grüße, 温度'"},  // UTF-8 text as it is
        {"\xff\xfe", "'\\xff\\xfe'"},         // not UTF-8
        {"\xc3", "'\\xc3'"},                 // cut short
        {"\xc0\xaf", "'\\xc0\\xaf'"},         // an overlong '/'
        {"\xed\xa0\x80", "'\\xed\\xa0\\x80'"},  // a surrogate
        {"\xc2\x9b" "31m", "'\\xc2\\x9b31m'"},  // a C1 control (CSI)
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(quote_argument(text), shown) << testing::PrintToString(text);
    }
    EXPECT_EQ(parse({"--seed", "\x1b[2J"}).error,
              "invalid seed '\\x1b[2J': a whole number from 0 to 65535 is expected");
    EXPECT_EQ(parse({"--bogus\x1b"}).error, "unknown option '--bogus\\x1b'");
    EXPECT_EQ(parse({"--bogus\n=1"}).error, "unknown option '--bogus\\x0a=1'");
    EXPECT_EQ(parse({"--quiet\x1b=1"}).error, "unknown option '--quiet\\x1b=1'");
    EXPECT_EQ(parse({"--quiet=\x1b"}).error, "option '--quiet' takes no value");
    EXPECT_EQ(parse({"run\x07"}).error, "unexpected argument 'run\\x07'");
}

}  // namespace
}  // namespace particulas
