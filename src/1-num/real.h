// `Real`, the one extended-precision type.  Every real expression of the
// simulation is evaluated in `Real` (a 64-bit significand, rounding to
// nearest, ties to even) and rounded once, to float or double, when it is
// stored; 2-sim/step.cpp is where that is written out step by step.  Nothing
// else in the code names `long double`.
//
// Where `long double` is the x87's 80-bit format (x86-64) the machine does
// this itself.  Everywhere else the same arithmetic comes from SoftReal
// (1-num/soft_real.h): on arm64 and in WebAssembly `long double` has a
// 113-bit significand, with MSVC 53, and either would give other data files
// for the same seed without a single warning.  Building with
// PARTICULAS_SOFT_REAL=1 takes SoftReal on x86-64 too; that is how the tests
// hold it to the x87.
#pragma once

#include <limits>
#include <type_traits>

#include "1-num/soft_real.h"

#ifndef PARTICULAS_SOFT_REAL
#define PARTICULAS_SOFT_REAL 0
#endif

namespace particulas {

// The x87 format, and nothing else, has a 64-bit binary significand with a
// 15-bit exponent.
inline constexpr bool kLongDoubleIsX87 =
    std::numeric_limits<long double>::radix == 2 && std::numeric_limits<long double>::digits == 64 &&
    std::numeric_limits<long double>::max_exponent == 16384 &&
    std::numeric_limits<long double>::round_style == std::round_to_nearest;

inline constexpr bool kSoftReal = PARTICULAS_SOFT_REAL != 0 || !kLongDoubleIsX87;

using Real = std::conditional_t<kSoftReal, SoftReal, long double>;

}  // namespace particulas
