// The terminal's texts: a status line that always fits its terminal and
// says where the piston is and whether the run is paused, and a summary
// that says what a teacher needs to find the run again.
#include <gtest/gtest.h>

#include <string>

#include "4-view/status_text.h"
#include "6-run/histogram_file.h"
#include "2-sim/readings.h"

namespace particulas {
namespace {

// Checks the exact text built for the terminal by feeding fixed inputs to pure text functions and
// comparing whole strings. One small set of three readings serves both the status line and the end
// summary, so the figures expected there follow from the values set here. The P.V/T values 990,
// 1010 and 1000 have mean 1000 and squared deviations 100 + 100 + 0; divided by n - 1 = 2 that
// gives a standard deviation of exactly 10.
Readings some_readings() {
    Readings readings;
    for (double pvt : {990.0, 1010.0, 1000.0}) {
        Reading r;
        r.k = static_cast<std::int32_t>(readings.count + 1);
        r.P = 0.0325907;
        r.T = 832.149;
        r.PVT = pvt;
        add_reading(readings, r);
    }
    return readings;
}

// Fault: on a terminal narrower than 20 columns the line was cut to 19
// characters, and each showing wrapped onto a new line.  It is narrower than
// its terminal at every width, down to nothing at 1 column, paused or not.
TEST(StatusLine, FitsEveryWidthAndShowsTheBarOnlyWithAnEnd) {
    const Readings none;
    const Readings three = some_readings();
    for (int width = 1; width <= 200; ++width) {
        for (long last : {0L, 20000L}) {
            for (bool paused : {false, true}) {
                const std::string line = status_line_text({12000, last, 179.605, paused}, three, width);
                EXPECT_LT(static_cast<int>(line.size()), width) << width << ": " << line;
                EXPECT_EQ(line.find_first_of("\r\n\x1b"), std::string::npos);
                if (width >= 100) {
                    EXPECT_EQ(line.find('[') != std::string::npos, last > 0) << line;
                    EXPECT_NE(line.find("Ly 179.6  "), std::string::npos) << line;
                    EXPECT_NE(line.find("P.V/T 1000"), std::string::npos) << line;
                }
                // "paused" comes right after the pass: a terminal wide
                // enough for the pass shows it.
                const std::string pass = last > 0 ? "pass 12000/20000" : "pass 12000";
                if (width > static_cast<int>(pass.size() + 7)) {
                    EXPECT_EQ(line.rfind(pass + (paused ? " paused" : ""), 0), 0u) << line;
                }
                if (!paused) {
                    EXPECT_EQ(line.find("paused"), std::string::npos) << line;
                }
            }
        }
    }
    EXPECT_EQ(status_line_text({12000, 20000, 179.605, false}, three, 100),
              "pass 12000/20000 [##################............] 60%  Ly 179.6  P 0.03259  T 832.1  P.V/T 1000");
    EXPECT_EQ(status_line_text({11790, 20000, 179.605, false}, three, 80),
              "pass 11790/20000 [########......] 58%  Ly 179.6  P 0.03259  T 832.1  P.V/T 1000");
    // Paused, the bar gives way to the word.
    EXPECT_EQ(status_line_text({11790, 20000, 179.605, true}, three, 80),
              "pass 11790/20000 paused 58%  Ly 179.6  P 0.03259  T 832.1  P.V/T 1000");
    EXPECT_EQ(status_line_text({150, 0, 299.25, false}, none, 80), "pass 150  Ly 299.2  first measurement at pass 200");
    EXPECT_EQ(status_line_text({150, 0, 299.25, true}, none, 30), "pass 150 paused  Ly 299.2  fi");
    // A replay shortened past its end, or a bar at its end, is never over.
    EXPECT_NE(status_line_text({30000, 20000, 300, false}, three, 100).find("100%"), std::string::npos);
}

TEST(Summary, SaysHowTheRunEndedWhatItMeasuredAndHowToFindItAgain) {
    const Readings three = some_readings();
    RunSummary s;
    s.passes = 600;
    s.ended_by = "--sweeps";
    // The summary holds a pointer, so the readings must outlive the call to summary_text.
    s.readings = &three;
    s.seed = 4242;
    s.seed_from = "the clock; --seed 4242 draws this gas again";
    s.folder = "out/run1/";
    s.files = {"pressao.dat", "pvt.dat", "VEL_0.DAT VEL_1.DAT"};
    EXPECT_EQ(summary_text(s),
              "particulas: 600 passes (ended by --sweeps), 3 measurements\n"
              "  P.V/T  mean 1000, standard deviation 10 (an ideal gas of 1000 particles: 1000)\n"
              "  seed   4242 (from the clock; --seed 4242 draws this gas again)\n"
              "  files  in out/run1/: pressao.dat pvt.dat VEL_0.DAT VEL_1.DAT\n");

    const Readings none;
    // The same summary is reused with fields emptied: an empty seed_from drops the parenthesis, no
    // files drops that line, and one pass is singular.
    s.readings = &none;
    s.passes = 1;
    s.seed_from = "";
    s.folder = "";
    s.files.clear();
    EXPECT_EQ(summary_text(s),
              "particulas: 1 pass (ended by --sweeps), 0 measurements\n"
              "  P.V/T  none: a measurement is made every 200 sweeps\n"
              "  seed   4242\n");
}

// Fault: the presses were counted from the files' 16-bit number, so that
// after 65536 H the summary said "65536 of the 0 histograms" (every one
// written) or "65537 of the 1 histograms VEL_0.DAT".  They are counted in
// full; the files' numbers still go round.
TEST(Summary, HistogramFilesAreNamedInFewWords) {
    const std::string again = " (the numbers come round again after 65536: each file holds the last of its number)";
    const std::tuple<std::int64_t, std::int64_t, std::string> cases[] = {
        {0, 0, ""},
        {1, 1, "VEL_0.DAT"},
        {3, 3, "VEL_0.DAT VEL_1.DAT VEL_2.DAT"},
        {12, 12, "VEL_0.DAT ... VEL_11.DAT"},
        {2, 3, "2 of the 3 histograms VEL_0.DAT VEL_1.DAT VEL_2.DAT"},
        {0, 2, ""},
        {32768, 32768, "VEL_0.DAT ... VEL_32767.DAT"},
        {65536, 65536, "VEL_n.DAT"},
        {65535, 65536, "65535 of the 65536 histograms VEL_n.DAT"},
        {65537, 65537, "65537 histograms VEL_n.DAT" + again},
        {65536, 65537, "65536 of the 65537 histograms VEL_n.DAT" + again},
        {5000000000, 5000000000, "5000000000 histograms VEL_n.DAT" + again},
    };
    for (const auto& [written, pressed, text] : cases) {
        EXPECT_EQ(histogram_files_text(written, pressed), text) << written << " of " << pressed;
    }
}

}  // namespace
}  // namespace particulas
