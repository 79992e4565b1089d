// The list of an earlier run's histograms: it names exactly the files an
// earlier run left that this run has not yet written over, at every moment.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "2-sim/histogram.h"
#include "6-run/data_files.h"
#include "6-run/earlier_histograms.h"
#include "6-run/histogram_file.h"
#include "5-os/folder.h"
#include "tests/support/gas_fixture.h"
#include "tests/support/scratch_folder.h"

namespace particulas {
namespace {

namespace fs = std::filesystem;

// The names the list holds, its comment lines left out; "none" when there
// is no list.
std::string listed() {
    if (!fs::exists(kEarlierHistogramsFile)) return "none";
    std::istringstream in(testing::read_file(kEarlierHistogramsFile));
    std::string names;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        names += (names.empty() ? "" : " ") + line;
    }
    return names;
}

void leave(const std::string& name) { std::ofstream(name) << "an earlier run's\r\n"; }

class EarlierHistogramsTest : public testing::InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        testing::quiet_gas(gas);
        faults.messages = nullptr;
    }
    // What H does: the count into the gas, then its file.
    void histograma(std::int16_t index) {
        count_histogram(gas);
        write_histogram(histograms, lines, faults, index, histogram_counts(gas));
    }
    static inline Gas gas;
    LineBuffers lines;
    HistogramFiles histograms;
    FileFaults faults;
};

TEST_F(EarlierHistogramsTest, TheListShrinksAsThisRunsHistogramsTakeTheirNumbers) {
    for (const char* name : {"VEL_0.DAT", "VEL_1.DAT", "VEL_2.DAT", "VEL_-4.DAT"}) leave(name);
    leave("VEL_07.DAT");  // not a name the program writes
    fs::create_directory("VEL_9.DAT");
    const auto earlier = histogram_numbers(regular_files_in("."));
    EXPECT_EQ(earlier, (std::vector<std::int16_t>{-4, 0, 1, 2}));

    begin_earlier_histograms(histograms.earlier, faults, earlier);
    EXPECT_EQ(listed(), "VEL_-4.DAT VEL_0.DAT VEL_1.DAT VEL_2.DAT");
    histograma(0);
    EXPECT_EQ(listed(), "VEL_-4.DAT VEL_1.DAT VEL_2.DAT");
    histograma(5);  // none of theirs
    EXPECT_EQ(listed(), "VEL_-4.DAT VEL_1.DAT VEL_2.DAT");
    histograma(1);
    histograma(2);
    EXPECT_EQ(listed(), "VEL_-4.DAT");
    histograma(-4);
    EXPECT_EQ(listed(), "none") << "with none left, no list is left either";
    EXPECT_FALSE(faults.failed);
    EXPECT_EQ(histograms.written, 5);
}

// Bytes this process has handed to write() so far.
long long bytes_written() {
    std::ifstream io("/proc/self/io");
    for (std::string field; io >> field;) {
        long long value = 0;
        io >> value;
        if (field == "wchar:") return value;
    }
    return -1;
}

// Fault: the whole list was written again at every H, so that 32768 H over
// as many earlier histograms took 57 s against 6 s in an empty folder.  Each
// replaced name is crossed out where it stands, and the list written again
// only once more are crossed out than left: what the list costs an H does
// not grow with the list.  Replaced in a scattered order, and the list is
// right after every one.
TEST_F(EarlierHistogramsTest, EachHistogramCostsTheListTheSameHoweverLongItIs) {
    constexpr int kEarlier = 1024;
    std::vector<std::int16_t> numbers;
    for (int n = 0; n < kEarlier; ++n) {
        leave(histogram_name(static_cast<std::int16_t>(n)));
        numbers.push_back(static_cast<std::int16_t>(n));
    }
    begin_earlier_histograms(histograms.earlier, faults, numbers);
    std::vector<bool> left(kEarlier, true);
    long long list_bytes = 0;
    for (int step = 0; step < kEarlier; ++step) {
        const auto index = static_cast<std::int16_t>(step * 389 % kEarlier);  // 389 is prime: every one once
        const long long before = bytes_written();
        histograma(index);
        list_bytes += bytes_written() - before - static_cast<long long>(fs::file_size(histogram_name(index)));
        left[static_cast<std::size_t>(index)] = false;
        std::string expected;
        for (int n = 0; n < kEarlier; ++n) {
            if (!left[static_cast<std::size_t>(n)]) continue;
            if (!expected.empty()) expected += ' ';
            expected += histogram_name(static_cast<std::int16_t>(n));
        }
        ASSERT_EQ(listed(), expected.empty() ? "none" : expected) << "after VEL_" << index << ".DAT";
    }
    EXPECT_FALSE(faults.failed);
    // A name crossed out is at most 14 bytes; the lists written again,
    // each at most half as long as the one before, add less than two
    // lines of 16 bytes an H.  Written whole at every H, the list cost some
    // 6000 bytes an H here.
    EXPECT_LT(list_bytes, 64 * kEarlier) << list_bytes / kEarlier << " bytes an H";
}

// A histogram that could not even be opened left what was there as it was
// (here a folder in the way; a read-only file does the same, but not for
// root, who runs the tests on CI).
TEST_F(EarlierHistogramsTest, WhatCouldNotBeReplacedStaysListed) {
    fs::create_directory("VEL_0.DAT");
    begin_earlier_histograms(histograms.earlier, faults, {0});
    histograma(0);
    EXPECT_TRUE(faults.failed);
    EXPECT_EQ(listed(), "VEL_0.DAT");
}

TEST_F(EarlierHistogramsTest, AListFromAnEarlierRunIsRemovedWhenNoneIsLeft) {
    leave(kEarlierHistogramsFile);
    begin_earlier_histograms(histograms.earlier, faults, {});
    EXPECT_EQ(listed(), "none");
}

TEST(EarlierHistograms, TheNoteNamesThem) {
    const std::pair<std::vector<std::int16_t>, const char*> cases[] = {
        {{3}, "holds a histogram of an earlier run, VEL_3.DAT: "},
        {{0, 1, 2}, "holds 3 histograms of an earlier run, VEL_0.DAT to VEL_2.DAT: "},
        {{0, 5}, "holds 2 histograms of an earlier run, VEL_0.DAT, VEL_5.DAT: "},
        {{-2, 0, 5, 7, 9, 12}, "holds 6 histograms of an earlier run, VEL_-2.DAT, VEL_0.DAT, VEL_5.DAT, ... "
                               "VEL_12.DAT: "},
    };
    for (const auto& [numbers, start] : cases) {
        const std::string note = earlier_histograms_note(numbers);
        EXPECT_EQ(note.rfind(start, 0), 0u) << note;
        EXPECT_NE(note.find(kEarlierHistogramsFile), std::string::npos) << note;
    }
}

}  // namespace
}  // namespace particulas
