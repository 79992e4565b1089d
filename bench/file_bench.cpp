// What a histogram file and a row of the table cost, and their parts, in a
// scratch folder under /tmp (the machine's own file system: the figures
// are that file system's).
// Run: build/bench/particulas_bench --benchmark_filter=files
//   files/histogram/new    a histogram, each into a new file, counting and
//                          all, as H makes it
//   files/histogram/over   each over the file the one before wrote
//   files/histogram/whole_file/new, .../over  the same text written by
//                          5-os/whole_file (a new file renamed into place),
//                          against which the histogram was measured
//   files/histogram/count  the counting alone
//   files/table_row/text   a row of the table, its text alone
//   files/table_row/file   a row written into its table
//   files/shortest/double  the shortest text of one of a row's doubles
//   files/shortest/float   ... of one of its pressures
//   files/gcvt/whole       a histogram's label or count, as the file has it
//   files/gcvt/pressure    a pressure as pressao.dat has it
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "1-num/number_text.h"
#include "5-os/whole_file.h"
#include "2-sim/data_format.h"
#include "2-sim/histogram.h"
#include "2-sim/init.h"
#include "2-sim/readings.h"
#include "2-sim/step.h"
#include "6-run/histogram_file.h"
#include "6-run/table_file.h"

namespace {

using namespace particulas;

// The benchmark's own folder, its current one while it lives.
class Scratch {
public:
    Scratch() : previous_(std::filesystem::current_path()) {
        char pattern[] = "/tmp/particulas-bench-XXXXXX";
        if (mkdtemp(pattern) != nullptr) folder_ = pattern;
        if (!folder_.empty()) std::filesystem::current_path(folder_);
    }
    ~Scratch() {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    bool made() const { return !folder_.empty(); }

private:
    std::filesystem::path previous_, folder_;
};

// A gas after 2000 sweeps of seed 1: its velocities spread over the bins.
std::unique_ptr<Gas> swept_gas() {
    auto gas = std::make_unique<Gas>();
    init_gas(*gas, 1);
    for (int n = 0; n < 2000; ++n) plain_sweep(*gas);
    return gas;
}

void BM_Histogram(benchmark::State& state, bool over) {
    Scratch scratch;
    if (!scratch.made()) return state.SkipWithError("no scratch folder");
    auto gas = swept_gas();
    HistogramFiles histograms;
    LineBuffers lines;
    FileFaults faults;
    faults.messages = nullptr;
    std::int16_t index = 0;
    for (auto _ : state) {
        count_histogram(*gas);
        write_histogram(histograms, lines, faults, index, histogram_counts(*gas));
        if (!over) ++index;
    }
    if (histograms.written != state.iterations()) state.SkipWithError("a histogram was not written");
}

// A histogram's text, CR LF and all, through the whole-file writer.
void BM_HistogramWholeFile(benchmark::State& state, bool over) {
    Scratch scratch;
    if (!scratch.made()) return state.SkipWithError("no scratch folder");
    std::string text;
    for (int j = 0; j < 200; ++j) text += std::to_string(j - 100) + " ; " + std::to_string(j % 7 * 13) + "\r\n";
    int index = 0;
    for (auto _ : state) {
        if (!write_whole_file("VEL_" + std::to_string(index) + ".DAT", text, nullptr)) {
            return state.SkipWithError("not written");
        }
        if (!over) ++index;
    }
}

void BM_HistogramCount(benchmark::State& state) {
    auto gas = swept_gas();
    for (auto _ : state) {
        count_histogram(*gas);
        benchmark::DoNotOptimize(gas->histo);
    }
}

// The reading of the 10th measurement of seed 1.
Reading a_reading() {
    auto gas = std::make_unique<Gas>();
    init_gas(*gas, 1);
    long pass = 0;
    while (gas->k < 10) {
        ++pass;
        plain_sweep(*gas);
    }
    return read_measurement(*gas, pass);
}

void BM_TableRowText(benchmark::State& state) {
    const Reading reading = a_reading();
    char row[kTableRowCapacity];
    for (auto _ : state) {
        table_row(reading, row);
        benchmark::DoNotOptimize(row);
    }
}

void BM_TableRowFile(benchmark::State& state) {
    Scratch scratch;
    if (!scratch.made()) return state.SkipWithError("no scratch folder");
    const Reading reading = a_reading();
    TableFile table;
    FileFaults faults;
    faults.messages = nullptr;
    open_table(table, faults, "t.csv");
    for (auto _ : state) write_table_row(table, faults, reading);
    close_table(table, faults);
}

template <typename Floating>
void BM_Shortest(benchmark::State& state) {
    const Reading r = a_reading();
    const double doubles[] = {r.Ly, r.V, r.P, r.V2medio, r.T, r.PVT, r.Tx, r.Ty, r.Tz};
    const float floats[] = {r.Pre_x, r.Pre_y, r.Pre_z};
    char text[kShortestCapacity];
    std::size_t n = 0;
    for (auto _ : state) {
        if constexpr (sizeof(Floating) == sizeof(double)) {
            shortest(doubles[n++ % std::size(doubles)], text);
        } else {
            shortest(floats[n++ % std::size(floats)], text);
        }
        benchmark::DoNotOptimize(text);
    }
}

void BM_Gcvt(benchmark::State& state, bool whole) {
    const Reading r = a_reading();
    char text[text_capacity(kDigitsPressure)];
    int n = 0;
    for (auto _ : state) {
        if (whole) {
            particulas::gcvt(n++ % 200 - 100, kDigitsHistogram, text);
        } else {
            particulas::gcvt(static_cast<double>(r.Pre_x), kDigitsPressure, text);
        }
        benchmark::DoNotOptimize(text);
    }
}

BENCHMARK_CAPTURE(BM_Histogram, new, false)->Name("files/histogram/new")->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Histogram, over, true)->Name("files/histogram/over")->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HistogramWholeFile, new, false)
    ->Name("files/histogram/whole_file/new")
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HistogramWholeFile, over, true)
    ->Name("files/histogram/whole_file/over")
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistogramCount)->Name("files/histogram/count")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableRowText)->Name("files/table_row/text")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableRowFile)->Name("files/table_row/file")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Shortest<double>)->Name("files/shortest/double");
BENCHMARK(BM_Shortest<float>)->Name("files/shortest/float");
BENCHMARK_CAPTURE(BM_Gcvt, whole, true)->Name("files/gcvt/whole");
BENCHMARK_CAPTURE(BM_Gcvt, pressure, false)->Name("files/gcvt/pressure");

}  // namespace
