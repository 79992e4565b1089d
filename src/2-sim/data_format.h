// How the data files write a measured value: the fields of a line apart by
// " ; ", each number the text of gcvt() with the significant digits of its
// field.  Whatever shows the values beside the files (the panel, the
// status line) shows them with the same digits, so that they read as the
// files do.
#pragma once

namespace particulas {

inline constexpr const char* kSeparator = " ; ";

// Significant digits of each field.  The measurement number is written with
// 10 so that every 32-bit count reads as its exact whole number.
inline constexpr int kDigitsNumber = 10;
inline constexpr int kDigitsPressure = 6;
inline constexpr int kDigitsPvt = 8;
inline constexpr int kDigitsHistogram = 6;

}  // namespace particulas
