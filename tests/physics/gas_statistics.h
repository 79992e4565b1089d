// The statistics the gas laws are judged by, for the model's runs
// (gas_laws_test.cpp) and the program's (program_gas_laws_test.cpp) alike.
//
// The runs are fixed (seeds 1, 2, ...), so every figure is the same on
// every machine; the tolerances are still those the statistics of the runs
// allow, estimated from them: a mean over k independent runs (other seeds)
// has the standard error sd / sqrt(k) of their spread, and a claim holds
// where it holds by 4 standard errors.  Measurements of one run are not
// independent (a particle takes 24 time units to cross the box and back, a
// measurement 2), so errors come from the spread between seeds, never from
// the spread within a run.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace particulas::testing {

struct Estimate {
    double mean, se;  // the mean over runs and its standard error
};

inline Estimate over_runs(const std::vector<double>& values) {
    double mean = 0;
    for (double v : values) mean += v;
    mean /= static_cast<double>(values.size());
    double squares = 0;
    for (double v : values) squares += (v - mean) * (v - mean);
    const double sd = std::sqrt(squares / static_cast<double>(values.size() - 1));
    return {mean, sd / std::sqrt(static_cast<double>(values.size()))};
}

// Every estimate the same as the first within `within` of it, and the runs
// able to tell: the ratio's 4 standard errors below `within`.
inline void expect_the_same_within(const std::vector<Estimate>& estimates, double within) {
    for (std::size_t i = 1; i < estimates.size(); ++i) {
        const Estimate& a = estimates[i];
        const Estimate& b = estimates[0];
        const double ratio = a.mean / b.mean;
        const double se = ratio * std::hypot(a.se / a.mean, b.se / b.mean);
        EXPECT_NEAR(ratio, 1, within) << "estimate " << i << " against the first";
        EXPECT_LT(4 * se, within) << "the runs are too short to tell";
    }
}

template <typename Run, typename F>
double mean_of(const Run& run, F&& value) {
    double sum = 0;
    for (const auto& m : run) sum += value(m);
    return sum / static_cast<double>(run.size());
}

// The spread of a value between the measurements of a run (its standard
// deviation over them), as a fraction of its mean.
template <typename Run, typename F>
double relative_spread_of(const Run& run, F&& value) {
    const double mean = mean_of(run, value);
    const double variance = mean_of(run, [&](const auto& m) { return (value(m) - mean) * (value(m) - mean); });
    return std::sqrt(variance) / mean;
}

// The least-squares slope of y against x.
inline double slope_of(const std::vector<double>& x, const std::vector<double>& y) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) sx += x[i], sy += y[i], sxx += x[i] * x[i], sxy += x[i] * y[i];
    const double n = static_cast<double>(x.size());
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

}  // namespace particulas::testing
