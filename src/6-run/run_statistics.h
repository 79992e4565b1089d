// The statistics of a run that its summary file gives (--summary): the
// mean, the standard deviation and the standard error of P, T and P.V/T
// over the measurements after the first `skip`, which a run that starts
// far from where it settles may leave out.
//
// The standard error is the standard deviation over the square root of
// the measurements counted, as for independent ones.  Successive
// measurements of a run are correlated (a particle crosses the box in many
// of them), so this is a lower bound on the uncertainty of the mean; the
// spread of the means of runs of other seeds is the honest one.
//
// Fed by the run (6-run/run.h) with each measurement's reading.
#pragma once

#include <cstdint>

#include "2-sim/readings.h"

namespace particulas {

// Welford's running mean and sum of squared deviations: no sum of squares
// that loses the spread to cancellation over a long run.
struct Moments {
    std::int64_t count = 0;
    double mean = 0;
    double m2 = 0;
};

void add_value(Moments& moments, double value);
// The sample standard deviation (n - 1); NaN below two values.
double standard_deviation(const Moments& moments);
// The standard deviation over the square root of the count; NaN below two.
double standard_error(const Moments& moments);
// The mean; NaN with no value.
double mean_of(const Moments& moments);

struct RunStatistics {
    std::int64_t skip = 0;      // the first measurements left out
    std::int64_t measured = 0;  // every measurement, those left out too
    Moments P, T, PVT;          // over those after the first `skip`
};

void add_measurement(RunStatistics& statistics, const Reading& reading);

}  // namespace particulas
