// The summary file of a run (--summary FILE): what a script, a spreadsheet
// or a batch of runs wants to know of it, one "key=value" a line, each line
// ending in LF, written at the run's end whole or not at all
// (5-os/whole_file.h):
//
//   program=particulas         the program and its version
//   version=1.0.0
//   seed=42                    the settings that make the run's data, each
//   seed_from=option           under the name of its option (kSettings):
//   sweeps=30000               the gas's six, default or not (a replay's
//   particles=1000             from its record; temperature empty for the
//   temperature=               velocities as drawn), the key codes and the
//   ...                        gas events given before the start
//   measure-every=200
//   keys=0
//   events=0
//   replay=
//   skip=0                     the measurements left out of the statistics
//   passes=30000               the last pass, what ended the run there (the
//   end=sweeps                 record's word, and the terminal summary's
//   ended_by=--sweeps          words), and the status the program ends with
//   status=0
//   measurements=150           all of them, and those the statistics are over
//   used=150
//   N=1000                     the gas's particles: P.V/T of an ideal gas
//   P_mean=0.0325...           mean, standard deviation and standard error
//   P_sd=...  P_se=...         of P, T and P.V/T (6-run/run_statistics.h)
//   T_mean=...  ...  PVT_se=...
//   folder=runs/1/             where the files are ("" for where the run was
//   histograms=2               started), the histograms written whole, and the
//   files=pressao.dat pvt.dat  other files written whole, by name
//
// A number is the shortest text that reads back as exactly that value, with
// '.' as the point whatever the locale; "nan" where there is none (a mean
// over no measurement, a spread over fewer than two).  Names are written as
// messages show them (6-run/quote.h), and a space in one as \x20, so that
// the names of files= are separated by single spaces.  "files" is always
// the last line: a file that ends with it is whole.
#pragma once

#include <string>
#include <vector>

#include "6-run/run.h"

namespace particulas {

// What the front end knows besides the run.
struct SummaryExtras {
    std::string version;
    int status = 0;                  // the status the program ends with
    std::vector<std::string> files;  // the files it wrote besides the run's (screenshots)
};

std::string summary_file_text(const Run& run, const SummaryExtras& extras);

}  // namespace particulas
