// The summary file (--summary FILE) of real runs: its keys in their order,
// its statistics against those recomputed here from the table and pvt.dat
// written beside it, the gas's settings of a run and of its replay, --skip,
// a summary into a pipe, a run ended by a signal, and a summary that cannot
// be written.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_fixture.h"
#include "tests/support/table_fields.h"

namespace particulas {
namespace {

namespace fs = std::filesystem;
using testing::fields_of;
using testing::Outcome;
using testing::read_back;
using testing::read_file;

const std::vector<std::string> kKeys = {
    "program", "version", "seed", "seed_from", "sweeps", "particles", "temperature", "height", "piston-speed",
    "piston", "measure-every", "collisions", "keys", "events", "replay", "skip", "passes", "end", "ended_by", "status",
    "measurements", "used", "N", "P_mean", "P_sd", "P_se", "T_mean", "T_sd", "T_se", "PVT_mean", "PVT_sd",
    "PVT_se", "folder", "histograms", "files"};

struct Summary {
    std::vector<std::string> keys;  // in the file's order
    std::map<std::string, std::string> values;
    double number(const std::string& key) const { return read_back<double>(values.at(key)); }
};

// Every line "key=value" and LF-ended.
Summary summary_of(const std::string& text) {
    Summary s;
    EXPECT_TRUE(!text.empty() && text.back() == '\n') << "not a whole last line";
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto equals = line.find('=');
        EXPECT_NE(equals, std::string::npos) << line;
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
        if (equals == std::string::npos) continue;
        s.keys.push_back(line.substr(0, equals));
        s.values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return s;
}

// Mean and sample standard deviation in two passes, in long double: an
// independent way to the same numbers.
std::pair<double, double> mean_and_sd(const std::vector<double>& values) {
    long double sum = 0;
    for (const double v : values) sum += v;
    const long double mean = sum / values.size();
    long double squares = 0;
    for (const double v : values) squares += (v - mean) * (v - mean);
    return {static_cast<double>(mean), static_cast<double>(std::sqrt(squares / (values.size() - 1)))};
}

// The text is the shortest that reads back as the value it gives.
void expect_shortest(const std::string& text) {
    const double value = read_back<double>(text);
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    EXPECT_EQ(text, std::string(buffer, end));
}

class SummaryFile : public testing::Program {
protected:
    Summary read_summary(const std::string& name) { return summary_of(read_file(folder_ / name)); }
    // The columns of the table's rows after the first `skip`.
    std::map<std::string, std::vector<double>> columns(const std::string& table, std::size_t skip) {
        std::istringstream in(read_file(folder_ / table));
        std::string header;
        std::getline(in, header);
        const std::vector<std::string> names = fields_of(header.substr(0, header.size() - 1));
        std::map<std::string, std::vector<double>> by_name;
        std::size_t row = 0;
        for (std::string line; std::getline(in, line); ++row) {
            if (row < skip) continue;
            const std::vector<std::string> f = fields_of(line.substr(0, line.size() - 1));
            for (std::size_t n = 0; n < names.size(); ++n) by_name[names[n]].push_back(read_back<double>(f.at(n)));
        }
        return by_name;
    }
};

TEST_F(SummaryFile, HoldsTheSettingsTheEndAndTheTablesOwnStatistics) {
    const Outcome o = run("--headless --seed 8 --sweeps 12000 --key 500:I --key 900:F1 --output out "
                          "--table gas.csv --screenshot shot.png --summary sum.txt --skip 7");
    ASSERT_EQ(o.status, 0) << o.err;
    const Summary s = read_summary("out/sum.txt");
    EXPECT_EQ(s.keys, kKeys);
    const std::string version = run("--version").out;
    const std::map<std::string, std::string> expected = {
        {"program", "particulas"}, {"version", version.substr(11, version.size() - 12)},
        {"seed", "8"}, {"seed_from", "option"}, {"sweeps", "12000"}, {"particles", "1000"}, {"temperature", ""},
        {"height", "300"}, {"piston-speed", "5"}, {"piston", "truvan"}, {"measure-every", "200"}, {"collisions", ""}, {"keys", "3"},
        {"events", "0"}, {"replay", ""},
        {"skip", "7"}, {"passes", "12000"}, {"end", "sweeps"}, {"ended_by", "--sweeps"}, {"status", "0"},
        {"measurements", "60"}, {"used", "53"}, {"N", "1000"}, {"folder", "out/"}, {"histograms", "0"},
        {"files", "pressao.dat pvt.dat gas.csv shot.png"}};
    for (const auto& [key, value] : expected) EXPECT_EQ(s.values.at(key), value) << key;

    // Welford's one pass against two passes in long double: the two differ
    // by rounding alone, a few units in the 16th digit over 53 values.
    const auto table = columns("out/gas.csv", 7);
    for (const char* quantity : {"P", "T", "PVT"}) {
        SCOPED_TRACE(quantity);
        const std::string q = quantity;
        const auto [mean, sd] = mean_and_sd(table.at(q));
        EXPECT_NEAR(s.number(q + "_mean"), mean, 1e-13 * std::abs(mean));
        EXPECT_NEAR(s.number(q + "_sd"), sd, 1e-11 * sd);
        EXPECT_NEAR(s.number(q + "_se"), sd / std::sqrt(53.0), 1e-11 * sd);
        for (const char* what : {"_mean", "_sd", "_se"}) expect_shortest(s.values.at(q + what));
    }
    // pvt.dat's 8 digits: each line within half a unit of its 8th digit,
    // so their mean within that of the summary's.
    std::istringstream pvt(read_file(folder_ / "out/pvt.dat"));
    std::vector<double> lines;
    for (std::string line; std::getline(pvt, line);) lines.push_back(std::stod(line));
    ASSERT_EQ(lines.size(), 60u);
    lines.erase(lines.begin(), lines.begin() + 7);
    EXPECT_NEAR(s.number("PVT_mean"), mean_and_sd(lines).first, 5e-8 * s.number("PVT_mean"));
}

// --skip over none, all but one and more than all of the measurements; a
// replay's seed and keys are its record's.
TEST_F(SummaryFile, SkipsTheFirstMeasurementsAndSaysWhereThereIsNoStatistic) {
    struct Case {
        const char* skip;
        const char* used;
        bool mean, spread;
    };
    for (const Case& c : {Case{"0", "20", true, true}, Case{"19", "1", true, false}, Case{"20", "0", false, false},
                          Case{"1000", "0", false, false}}) {
        SCOPED_TRACE(c.skip);
        ASSERT_EQ(run(std::string("--headless --seed 2 --sweeps 4000 --key 2:H --summary s.txt --skip ") + c.skip)
                      .status,
                  0);
        const Summary s = read_summary("s.txt");
        EXPECT_EQ(s.values.at("measurements"), "20");
        EXPECT_EQ(s.values.at("used"), c.used);
        EXPECT_EQ(s.values.at("histograms"), "1");
        EXPECT_EQ(s.values.at("files"), "pressao.dat pvt.dat");
        EXPECT_EQ(s.values.at("PVT_mean") == "nan", !c.mean);
        EXPECT_EQ(s.values.at("PVT_sd") == "nan", !c.spread);
        EXPECT_EQ(s.values.at("T_se") == "nan", !c.spread);
    }
    ASSERT_EQ(run("--headless --seed 5 --sweeps 300 --key 3:I --record r.txt").status, 0);
    ASSERT_EQ(run("--headless --replay r.txt --summary 'my sum.txt'").status, 0);
    const Summary s = read_summary("my sum.txt");
    EXPECT_EQ(s.values.at("seed"), "5");
    EXPECT_EQ(s.values.at("seed_from"), "record");
    EXPECT_EQ(s.values.at("replay"), "r.txt");
    EXPECT_EQ(s.values.at("keys"), "1");
    EXPECT_EQ(s.values.at("ended_by"), "the end of the record");
}

// The gas's settings and events as the run was given them, and a replay's
// as its record holds them; N is the run's own, and the measurements come
// every measure-every sweeps (20 in 1000).
TEST_F(SummaryFile, HoldsTheGasSettingsOfTheRunOrOfItsRecord) {
    const std::string settings = "--particles 300 --temperature 400.5 --height 150 --piston-speed 0 "
                                 "--piston elastic --measure-every 50 --collisions 2";
    ASSERT_EQ(run("--headless --seed 3 --sweeps 1000 " + settings +
                  " --key 100:heat --key 200:cool --key 300:H --record r.txt --summary s.txt")
                  .status,
              0);
    ASSERT_EQ(run("--headless --replay r.txt --summary replayed.txt").status, 0);
    for (const char* name : {"s.txt", "replayed.txt"}) {
        SCOPED_TRACE(name);
        const Summary s = read_summary(name);
        EXPECT_EQ(s.keys, kKeys);
        const std::map<std::string, std::string> expected = {
            {"particles", "300"}, {"temperature", "400.5"}, {"height", "150"}, {"piston-speed", "0"},
            {"piston", "elastic"}, {"measure-every", "50"}, {"collisions", "2"}, {"keys", "1"}, {"events", "2"},
            {"measurements", "20"}, {"N", "300"}, {"histograms", "1"}};
        for (const auto& [key, value] : expected) EXPECT_EQ(s.values.at(key), value) << key;
    }
}

// A summary into a pipe, for a script that reads it there (--summary
// /dev/stdout): written into it, through the link that leads there, which
// stays.  The link is one of the test's own, not /dev/stdout itself, which
// a writer that replaced links would replace for the whole machine.
TEST_F(SummaryFile, GoesIntoAPipe) {
    const Outcome o = shell("ln -s /proc/self/fd/1 stdout && " + binary() +
                            " --headless --seed 1 --sweeps 400 --summary stdout | cat >piped.txt");
    EXPECT_TRUE(fs::is_symlink(folder_ / "stdout"));
    ASSERT_EQ(o.status, 0) << o.err;
    const Summary s = read_summary("piped.txt");
    EXPECT_EQ(s.keys, kKeys);
    EXPECT_EQ(s.values.at("measurements"), "2");
}

TEST_F(SummaryFile, ARunEndedByASignalWritesItsSummary) {
    // No end but the signal, sent once the first measurement is on disk.
    const Outcome o = shell(binary() + " --headless --seed 4 --pace 2000 --summary s.txt & pid=$!; "
                            "while [ ! -s pvt.dat ]; do sleep 0.01; done; kill -TERM $pid; wait $pid");
    ASSERT_EQ(o.status, 0) << o.err;
    const Summary s = read_summary("s.txt");
    EXPECT_EQ(s.values.at("end"), "signal");
    EXPECT_EQ(s.values.at("ended_by"), "SIGTERM");
    EXPECT_EQ(s.values.at("seed_from"), "option");
    EXPECT_EQ(s.values.at("sweeps"), "0");
    const std::string pvt = read_file(folder_ / "pvt.dat");
    EXPECT_EQ(s.values.at("measurements"), std::to_string(testing::crlf_lines(pvt)));
    EXPECT_GE(std::stol(s.values.at("passes")), 200);
}

// A summary that cannot be written is said once, the status is 1, and
// nothing is left of it; the data files are whole all the same.  A refused
// command line writes none.
TEST_F(SummaryFile, OneThatCannotBeWrittenIsSaidAndLeavesNothing) {
    fs::create_directories("out/in-the-way.txt");
    struct Case {
        std::string args, said;
    };
    const Case cases[] = {
        {"--summary none/s.txt", "particulas: cannot write the summary: none/s.txt: No such file or directory\n"},
        {"--output out --summary in-the-way.txt",
         "particulas: cannot write the summary: out/in-the-way.txt: Is a directory\n"},
        {"--summary " + folder_.string() + "/out/in-the-way.txt",
         "particulas: cannot write the summary: " + folder_.string() + "/out/in-the-way.txt: Is a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Without the files of the case before, whose emptying a run says.
        for (const char* name : {"pressao.dat", "pvt.dat"}) fs::remove(name);
        const Outcome o = run("--headless --seed 1 --sweeps 400 " + c.args);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, c.said);
        std::vector<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            if (entry.path().extension() == ".part") left.push_back(entry.path());
        }
        EXPECT_TRUE(left.empty()) << left.front();
        EXPECT_TRUE(fs::is_empty("out/in-the-way.txt"));
    }
    EXPECT_EQ(testing::crlf_lines(read_file(folder_ / "out/pvt.dat")), 2);

    for (const char* refused : {"--summary s.txt --seed 70000", "--summary pvt.dat", "--summary s.txt --table s.txt",
                                "--skip 2"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(run(std::string("--headless --sweeps 200 ") + refused).status, 2);
        EXPECT_FALSE(fs::exists("s.txt"));
    }
}

}  // namespace
}  // namespace particulas
