// The CSV table: a header and one row per measurement, every number reading
// back as exactly the value the data files were written from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "2-sim/measurement.h"
#include "6-run/table_file.h"
#include "2-sim/init.h"
#include "2-sim/step.h"
#include "tests/support/caught_messages.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/table_fields.h"

namespace particulas {
namespace {

using testing::fields_of;
using testing::read_back;
using testing::read_file;

// Real measurements, from a gas that has run, not numbers made up to suit.
std::vector<Reading> measured(int count) {
    // One gas is shared by all calls, and each call sets it up again from the same seed and counts
    // passes from 1.
    static Gas gas;
    init_gas(gas, 321);
    std::vector<Reading> readings;
    // The loop is bounded by measurements, not passes: plain_sweep returns true only for a sweep
    // in which a measurement fell. With 1000 steps a sweep and a measurement at step 200000, three
    // readings take about 600 sweeps.
    for (long pass = 1; static_cast<int>(readings.size()) < count; ++pass) {
        if (plain_sweep(gas)) readings.push_back(read_measurement(gas, pass));
    }
    return readings;
}

TEST(TableRow, EveryNumberReadsBackAsTheValueItWasWrittenFrom) {
    for (const Reading& r : measured(3)) {
        char row[kTableRowCapacity];
        table_row(r, row);
        const std::string text = row;
        // The newline must be there, since the next line cuts off the last character unseen; a
        // missing one would cost the last field a digit.
        ASSERT_EQ(text.back(), '\n');
        const auto f = fields_of(text.substr(0, text.size() - 1));
        // An assertion that stops the test, because the checks below index f[0] to f[17].
        ASSERT_EQ(f.size(), 18u) << text;
        EXPECT_EQ(read_back<long>(f[0]), r.k);
        EXPECT_EQ(read_back<long>(f[1]), r.pass);
        EXPECT_EQ(read_back<double>(f[2]), r.Ly);
        EXPECT_EQ(read_back<double>(f[3]), r.V);
        // The pressures are single precision, and read back as such.
        EXPECT_EQ(read_back<float>(f[4]), r.Pre_x);
        EXPECT_EQ(read_back<float>(f[5]), r.Pre_y);
        EXPECT_EQ(read_back<float>(f[6]), r.Pre_z);
        EXPECT_EQ(read_back<double>(f[7]), r.P);
        EXPECT_EQ(read_back<double>(f[8]), r.V2medio);
        EXPECT_EQ(read_back<double>(f[9]), r.T);
        EXPECT_EQ(read_back<double>(f[10]), r.PVT);
        EXPECT_EQ(read_back<double>(f[11]), r.Tx);
        EXPECT_EQ(read_back<double>(f[12]), r.Ty);
        EXPECT_EQ(read_back<double>(f[13]), r.Tz);
        EXPECT_EQ(read_back<long>(f[14]), r.hits_x);
        EXPECT_EQ(read_back<long>(f[15]), r.hits_y);
        EXPECT_EQ(read_back<long>(f[16]), r.hits_z);
        // The gas of measured() has the default 1000 particles.
        EXPECT_EQ(read_back<long>(f[17]), 1000);
        // Shortest: a single-precision value keeps its own digits, not
        // those of its binary expansion (0.0352305, not 0.035230498...).
        EXPECT_LE(f[4].size(), 11u) << f[4];
    }
}

TEST(TableRow, CountsAreWholeNumbersAndTheShortestFormIsChosen) {
    Reading r;
    r.k = 5000;
    r.pass = 1000000;
    r.Ly = 300;
    // Eight digits when written plain, seven characters as 2.7e+07, so the exponent form wins; 300
    // stays plain because 3e+02 is longer.
    r.V = 27000000;
    r.Pre_x = 0.5f;
    r.Pre_y = 0.1f;
    r.Pre_z = 0;
    r.P = 0.2;
    r.V2medio = 1e-7;
    r.T = 1.0 / 3;
    r.PVT = 1000;
    r.Tx = 0.25;
    r.Ty = 1e-30;
    r.Tz = 3e6;
    r.hits_x = 0;
    // Ten million million does not fit in 32 bits, so a count narrowed on its way to the row would
    // show here.
    r.hits_y = 10'000'000'000'000;
    r.hits_z = 2'000'000;
    r.N = 10'000'000;
    char row[kTableRowCapacity];
    table_row(r, row);
    // A pass or a count of hits is not 1e+06; a real takes its shorter
    // form, plain on a tie.
    EXPECT_STREQ(row, "5000,1000000,300,2.7e+07,0.5,0.1,0,0.2,1e-07,0.3333333333333333,1000,0.25,1e-30,3e+06,"
                      "0,10000000000000,2000000,10000000\n");
}

class TableFileTest : public testing::InScratchFolder {
protected:
    // The faults are pointed at the caught file before a test opens its table, so that said()
    // holds whatever is reported from the opening on.
    void SetUp() override {
        InScratchFolder::SetUp();
        faults.messages = messages.file();
    }
    std::string said() const { return messages.said(); }
    FileFaults faults;
    TableFile table;
    testing::CaughtMessages messages;
};

TEST_F(TableFileTest, TheHeaderComesFirstAndEveryRowIsOnDiskAsItIsMade) {
    open_table(table, faults, "gas.csv");
    EXPECT_EQ(read_file("gas.csv"),
              "measurement,pass,Ly,V,Pre_x,Pre_y,Pre_z,P,V2medio,T,PVT,Tx,Ty,Tz,hits_x,hits_y,hits_z,N\r\n")
        << "nothing before the header, not even a byte-order mark";
    const auto readings = measured(2);
    write_table_row(table, faults, readings[0]);
    char row[kTableRowCapacity];
    table_row(readings[0], row);
    std::string first = row;
    // table_row ends its text in a bare "\n", while lines in the file end in "\r\n"; the ending is
    // swapped before comparing.
    first.pop_back();
    first += "\r\n";
    // Read while the table is still open: the row has to reach the file without the help of
    // close_table.
    EXPECT_EQ(read_file("gas.csv"), std::string(kTableHeader) + "\r\n" + first);
    write_table_row(table, faults, readings[1]);
    close_table(table, faults);
    const std::string text = read_file("gas.csv");
    // Three line ends: the header and two rows.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    EXPECT_FALSE(faults.failed);
    EXPECT_EQ(said(), "");
}

TEST_F(TableFileTest, ATableThatCannotBeWrittenIsNamedOnceAndTheRunGoesOn) {
    // A directory that already has the table's name makes opening it for writing fail, whatever
    // the user's permissions.
    std::filesystem::create_directory("gas.csv");
    open_table(table, faults, "gas.csv");
    // Two rows and a close follow the failed opening; the exact comparison of said() below would
    // show a second message from any of them.
    for (const Reading& r : measured(2)) write_table_row(table, faults, r);
    close_table(table, faults);
    EXPECT_TRUE(faults.failed);
    EXPECT_EQ(said(), "particulas: cannot write gas.csv: Is a directory; the run goes on without it\n");
    // The file keeps its own failed state, still set after close_table, apart from the flag in
    // faults.
    EXPECT_TRUE(table.file.failed()) << "the panel names it in red";
}

}  // namespace
}  // namespace particulas
