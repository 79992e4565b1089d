// The table of a real run against the data files written beside it: row for
// row the same measurements, to every digit the data files carry.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "2-sim/data_format.h"
#include "6-run/data_files.h"
#include "1-num/number_text.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_fields.h"

namespace particulas {
namespace {

using testing::fields_of;
using testing::read_back;
using testing::read_file;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "a line without CR LF: " << line;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

using Table = testing::Program;

TEST_F(Table, AgreesWithTheDataFilesRowForRow) {
    // The piston turned twice, so that V runs both ways.
    const auto o = run("--headless --seed 8 --sweeps 12000 --key 500:I --key 4000:I --table gas.csv");
    ASSERT_EQ(o.status, 0) << o.err;
    const auto table = lines_of(read_file("gas.csv"));
    const auto pressures = lines_of(read_file("pressao.dat"));
    const auto pvt = lines_of(read_file("pvt.dat"));
    ASSERT_EQ(pvt.size(), 60u);
    ASSERT_EQ(table.size(), pvt.size() + 1);
    EXPECT_EQ(table[0], "measurement,pass,Ly,V,Pre_x,Pre_y,Pre_z,P,V2medio,T,PVT,Tx,Ty,Tz,hits_x,hits_y,hits_z,N");

    for (std::size_t n = 1; n < table.size(); ++n) {
        SCOPED_TRACE("row " + std::to_string(n) + ": " + table[n]);
        const auto f = fields_of(table[n]);
        ASSERT_EQ(f.size(), 18u);
        EXPECT_EQ(f[17], "1000") << "N";
        const long k = read_back<long>(f[0]);
        EXPECT_EQ(k, static_cast<long>(n));
        EXPECT_EQ(read_back<long>(f[1]), 200 * k) << "a measurement every 200 sweeps";
        const double Ly = read_back<double>(f[2]), V = read_back<double>(f[3]);
        EXPECT_NEAR(V, 90000 * Ly, 1e-15 * V) << "V = 90000 Ly";
        // pressao.dat to its digits.
        const std::string pressure_line = gcvt_text(static_cast<double>(k), kDigitsNumber) + " ; " +
                                          gcvt_text(read_back<float>(f[4]), kDigitsPressure) + " ; " +
                                          gcvt_text(read_back<float>(f[5]), kDigitsPressure) + " ; " +
                                          gcvt_text(read_back<float>(f[6]), kDigitsPressure);
        EXPECT_EQ(pressure_line, pressures[n - 1]);
        // pvt.dat to its digits: the table holds the very double.
        const double PVT = read_back<double>(f[10]);
        EXPECT_EQ(gcvt_text(PVT, kDigitsPvt), pvt[n - 1]);
        const double P = read_back<double>(f[7]), V2medio = read_back<double>(f[8]), T = read_back<double>(f[9]);
        EXPECT_NEAR(T, V2medio / 3, 1e-15 * T);
        EXPECT_NEAR(P * V / T, PVT, 1e-12 * PVT);
        // T is the mean of the three axes' (each summed in Real, T in
        // double: they agree to a few ulps).
        const double Tx = read_back<double>(f[11]), Ty = read_back<double>(f[12]), Tz = read_back<double>(f[13]);
        EXPECT_NEAR((Tx + Ty + Tz) / 3, T, 1e-12 * T);
        // Each wall is hit: the gas's particles cross the 300-wide box
        // (and the piston's box) several times in a measurement.
        for (std::size_t column : {14u, 15u, 16u}) EXPECT_GT(read_back<long>(f[column]), 0) << column;
    }
}

}  // namespace
}  // namespace particulas
