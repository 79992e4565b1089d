// The box seen along z, drawn anew from the gas state: the cleared area,
// the piston as a hollow bar, three sides of the frame (the bottom is left
// open) and every particle as a circle of radius 2.
//
// One length unit is one pixel and the box corner x = 0, y = 0 lies at
// pixel (100, 100); the piston, at y = Ly, is below the gas.
#pragma once

#include <cstdint>

#include "platform/graphics.h"
#include "sim/gas.h"

namespace particulas {

// A real as a 16-bit screen integer: truncated toward zero.  A value that
// has no 16-bit truncation (out of range, or not a number) gives -32768,
// the integer an x87 store yields for it, and is then clipped off screen.
std::int16_t screen_int(Real value);

// Reads only x, y and Ly.  Leaves the drawing colour at 15 and the fill
// setting at the empty pattern in colour 0.
void redraw_box(Graphics& screen, const Gas& gas);

}  // namespace particulas
