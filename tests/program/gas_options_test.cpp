// The options that set the gas, as a user meets them: a bad value is one
// line that says what is allowed, status 2, and no file; a good one runs,
// and the record it writes replays to the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program_fixture.h"

namespace particulas {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;
using testing::read_file;

using GasOptions = testing::Program;

// Each case runs the program with one set of bad arguments and compares the exit status, the whole
// of stderr and the files left behind. The last check gives a setting together with --replay,
// which is refused as well.
TEST_F(GasOptions, ABadValueIsOneLineStatusTwoAndNoFile) {
    struct Case {
        const char* arguments;
        const char* said;  // the whole of stderr
    };
    // The messages take two forms. Text that does not read as the right kind of number or word is
    // quoted after its option, as in --particles '1e3'. A value that reads but breaks a limit is
    // printed as a number, so 1e999 shows up as inf. 4294968296 is 2^32 + 1000: cut to 32 bits it
    // would be 1000, a valid count. For 4000 spheres of diameter 10, 4000 * pi/6 * 1000 is about
    // 2094395, which is 116.4 % of 300 * 20 * 300 = 1800000; half the box allows a diameter of
    // 7.546, given as 7.54 because rounding up would pass the limit.
    const Case cases[] = {
        {"--particles 0", "particulas: particles is 0: a whole number from 1 to 10000000\n"},
        {"--particles -3", "particulas: particles is -3: a whole number from 1 to 10000000\n"},
        {"--particles 10000001", "particulas: particles is 10000001: a whole number from 1 to 10000000\n"},
        // Beyond 32 bits: still named as the number typed, never wrapped.
        {"--particles 4294968296",
         "particulas: --particles '4294968296': a whole number from 1 to 10000000 is expected\n"},
        {"--particles 1e3", "particulas: --particles '1e3': a whole number is expected\n"},
        {"--temperature -300", "particulas: temperature is -300: a number from 1e-30 to 1e+30\n"},
        {"--temperature 0", "particulas: temperature is 0: a number from 1e-30 to 1e+30\n"},
        {"--temperature nan", "particulas: temperature is nan: a number from 1e-30 to 1e+30\n"},
        {"--temperature inf", "particulas: temperature is inf: a number from 1e-30 to 1e+30\n"},
        {"--temperature 1e999", "particulas: temperature is inf: a number from 1e-30 to 1e+30\n"},
        {"--temperature warm", "particulas: --temperature 'warm': a number is expected\n"},
        {"--height 19.5", "particulas: height is 19.5: the piston starts between 20 and 300\n"},
        {"--height 301", "particulas: height is 301: the piston starts between 20 and 300\n"},
        {"--piston-speed -1", "particulas: piston-speed is -1: a number from 0 to 1000 (0 holds the volume)\n"},
        {"--piston soft", "particulas: --piston 'soft': truvan or elastic is expected\n"},
        {"--piston Elastic", "particulas: --piston 'Elastic': truvan or elastic is expected\n"},
        {"--measure-every 0", "particulas: measure-every is 0: a whole number of sweeps from 1 to 1000000\n"},
        {"--collisions 0", "particulas: collisions is 0: the particles' diameter, a positive finite number\n"},
        {"--collisions -2.5", "particulas: collisions is -2.5: the particles' diameter, a positive finite number\n"},
        {"--collisions nan", "particulas: collisions is nan: the particles' diameter, a positive finite number\n"},
        {"--collisions 1e999", "particulas: collisions is inf: the particles' diameter, a positive finite number\n"},
        {"--collisions wide", "particulas: --collisions 'wide': a number is expected\n"},
        {"--particles 4000 --collisions 10",
         "particulas: collisions is 10: 4000 spheres that wide would fill 116.4 % of the box of 300 x 20 x 300 "
         "the run reaches, more than 50 %; a diameter of at most 7.54\n"},
        {"--particles 1 --piston-speed 0 --height 30 --collisions 30.5",
         "particulas: collisions is 30.5: a sphere that wide does not fit in the box of 300 x 30 x 300 the run "
         "reaches; at most 30\n"},
        // Two bad values: a line each.
        {"--particles 0 --height 10",
         "particulas: particles is 0: a whole number from 1 to 10000000\n"
         "particulas: height is 10: the piston starts between 20 and 300\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // The record and the table are both asked for, so a check that came after opening the
        // outputs would leave a file behind.
        const Outcome o = run(std::string("--headless --sweeps 10 --record rec.txt --table t.csv ") + c.arguments);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, c.said);
        // The message after << is evaluated only when the expectation fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(data_files().empty()) << "a file was made: " << data_files().front();
    }
    // The settings of a replay are its record's.
    const Outcome o = run("--headless --replay rec.txt --particles 10");
    EXPECT_EQ(o.status, 2);
    // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(o.err.rfind("particulas: --particles cannot be given with --replay: the record holds the settings", 0),
              0u)
        << o.err;
}

// Every setting at its default is the run without settings: the same bytes
// in every file, the record's version 1 too.
TEST_F(GasOptions, TheDefaultsGivenAreTheRunWithoutThem) {
    // Both runs write the same file names, so each needs a working folder of its own.
    for (const char* name : {"plain", "given"}) fs::create_directory(folder_ / name);
    const std::string common = " --headless --seed 6 --sweeps 1200 --key 300:H --record rec.txt --table t.csv";
    // The && makes a failed cd a non-zero status instead of a run in the wrong folder.
    ASSERT_EQ(shell("cd plain && exec " + binary() + common).status, 0);
    ASSERT_EQ(shell("cd given && exec " + binary() + common +
                    " --particles 1000 --height 300 --piston-speed 5 --piston truvan --measure-every 200")
                  .status,
              0);
    for (const char* file : {"pressao.dat", "pvt.dat", "VEL_0.DAT", "rec.txt", "t.csv"}) {
        EXPECT_EQ(read_file(folder_ / "given" / file), read_file(folder_ / "plain" / file)) << file;
    }
    // The key line follows the seed directly, so no setting was written even though five were
    // given. H is stored as its character code, 72.
    EXPECT_EQ(read_file(folder_ / "plain/rec.txt").rfind("particulas record 1\r\nseed 6\r\nkey 300 72\r\n", 0), 0u);
}

// A run with settings (collisions among them) and scripted heat and cool:
// its record names them, and its replay writes the same bytes.
TEST_F(GasOptions, SettingsAndEventsAreRecordedAndReplayed) {
    for (const char* name : {"first", "again"}) fs::create_directory(folder_ / name);
    // The five settings that have a default in the test above all differ from it here, so one that
    // was dropped would show. Heat is given twice at sweep 100, in both cases of the word, to show
    // that duplicates are kept and case is ignored; 401:H stays a plain key.
    const Outcome first =
        shell("cd first && exec " + binary() +
              " --headless --seed 2 --sweeps 900 --particles 1500 --temperature 250 --height 200 --piston-speed 12.5"
              " --piston elastic --measure-every 30 --collisions 4.5 --key 100:heat --key 100:HEAT --key 400:cool"
              " --key 401:H"
              " --record rec.txt --table t.csv");
    ASSERT_EQ(first.status, 0) << first.err;
    // The whole file is compared, which fixes the order too: version 2, seed, settings, events by
    // sweep, then the end.
    EXPECT_EQ(read_file(folder_ / "first/rec.txt"),
              "particulas record 2\r\nseed 2\r\nparticles 1500\r\ntemperature 250\r\nheight 200\r\n"
              "piston-speed 12.5\r\npiston elastic\r\nmeasure-every 30\r\ncollisions 4.5\r\nheat 100\r\n"
              "heat 100\r\ncool 400\r\n"
              "key 401 72\r\nend 900 sweeps\r\n");
    // No seed, sweep count or setting is given here: they have to come from the record.
    const Outcome again =
        shell("cd again && exec " + binary() + " --headless --replay ../first/rec.txt --record rec.txt --table t.csv");
    ASSERT_EQ(again.status, 0) << again.err;
    // rec.txt is in the list because the replay records itself, and that second record must equal
    // the one it was read from.
    for (const char* file : {"pressao.dat", "pvt.dat", "VEL_0.DAT", "rec.txt", "t.csv"}) {
        EXPECT_EQ(read_file(folder_ / "again" / file), read_file(folder_ / "first" / file)) << file;
    }
}

}  // namespace
}  // namespace particulas
