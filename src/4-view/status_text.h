// What a run says of itself in a terminal, as text: the status line redrawn
// while a headless run goes on, and the summary when a run ends.  Plain
// ASCII, so that it reads the same on any terminal, with '.' as the point.
// The status line is read by eye, as the panel is: its figures have 4
// significant digits; the summary's are those of the data files (6).
//
// Called by the program (7-desktop/program.cpp), which writes the text out
// through the terminal's status line (5-os/status_line.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "2-sim/readings.h"

namespace particulas {

// Where a run stands, for its status line.
struct RunStatus {
    long pass = 0;
    // The pass the run will end at, 0 when it has no end (no --sweeps):
    // then there is no bar.
    long last_pass = 0;
    double Ly = 0;        // the piston now
    bool paused = false;  // Space has paused it
    long measure_every = kMeasureEvery;  // sweeps per measurement, which name the first
};

// One line of fewer than `width` characters, cut to fit whatever the width
// ("" at 1 column); at 80, seed 42 at pass 11790 of 20000:
//   "pass 11790/20000 [########......] 58%  Ly 179.6  P 0.03259  T 832.1  P.V/T 986.9"
// and paused there, with "paused" after the pass, where even a narrow
// terminal shows it (the bar gives way to it):
//   "pass 11790/20000 paused 58%  Ly 179.6  P 0.03259  T 832.1  P.V/T 986.9"
std::string status_line_text(const RunStatus& status, const Readings& readings, int width);

struct RunSummary {
    long passes = 0;
    int particles = kParticles;           // N, whose ideal gas has P.V/T = N
    long measure_every = kMeasureEvery;   // sweeps per measurement
    std::string ended_by;  // "ESC", "--sweeps", "the end of the record", ...
    const Readings* readings = nullptr;
    std::uint16_t seed = 0;
    // Where the seed came from: "" for --seed, "the clock; --seed 42 draws
    // this gas again", "the record 'rec.txt'".
    std::string seed_from;
    std::string folder;              // where the files are, as the user named it; "" for here
    std::vector<std::string> files;  // the files written, as they are named there
};

// A few lines, each ending in "\n", as for seed 42 over 30000 sweeps:
//   particulas: 30000 passes (ended by --sweeps), 150 measurements
//     P.V/T  mean 994.646, standard deviation 69.6175 (an ideal gas of 1000 particles: 1000)
//     seed   42
//     files  in gaslaw/: pressao.dat pvt.dat gas.csv
std::string summary_text(const RunSummary& summary);

}  // namespace particulas
