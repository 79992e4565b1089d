// The one extended-precision type.  Every real expression of the simulation
// is evaluated in `Real` and rounded once, to float or double, when it is
// stored; sim/step.cpp is where that is written out step by step.  Nothing
// else in the code names `long double`: a machine without the x87 format gets
// its own `Real` here, and only here.
#pragma once

#include <limits>

namespace particulas {

// x86-64: `long double` is the x87 format, a 64-bit significand with
// round-to-nearest, ties to even.
using Real = long double;

// A checked fact, not an assumption: on arm64 and in WebAssembly `long double`
// has a 113-bit significand, with MSVC 53, and either would give other data
// files for the same seed without a single warning.
static_assert(std::numeric_limits<Real>::digits == 64,
              "Real must have a 64-bit significand (the x87 extended format)");
static_assert(std::numeric_limits<Real>::radix == 2);
static_assert(std::numeric_limits<Real>::round_style == std::round_to_nearest);

}  // namespace particulas
