// The box seen along z, drawn anew from the gas state: the cleared area,
// the piston as a hollow bar, three sides of the frame (the bottom is left
// open) and every particle as a circle of radius 2.  A gas of hard spheres
// (collisions) draws each at its size instead: a circle of radius D / 2,
// its pixels only those in the box's area above the piston.
//
// One length unit is one pixel and the box corner x = 0, y = 0 lies at
// pixel (100, 100); the piston, at y = Ly, is below the gas.
//
// A redraw pass keeps what the picture needs in a BoxSnapshot (8 bytes a
// particle, 8 KB for the 1000 of a run without settings), and
// the box is drawn from it only when someone is about to see the picture:
// a window taking a frame, or the screenshot at the end.  The pixels are
// those the redraw pass would have drawn, since nothing but the box view
// ever draws inside its area.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "3-canvas/graphics.h"
#include "2-sim/gas.h"

namespace particulas {

// What the box view reads of the gas, as a redraw pass found it.
struct BoxSnapshot {
    // Allocated at the first snapshot and reused by every later one.
    std::vector<float> x, y;
    double Ly = kInitialLy;
    // Redraw passes that have kept a snapshot here; 0 while the box has
    // never been drawn (it stays blank until pass 10).  A picture drawn
    // from snapshot number n need not be drawn again while this is n.
    std::uint64_t taken = 0;
    // The spheres' radius in pixels (particle_radius); none: free points.
    std::optional<int> sphere_radius;
};

// The radius in pixels of a sphere of diameter D, one length unit a pixel:
// D / 2 to the nearest whole number, halves up (0, one pixel, below 1).
int particle_radius(double diameter);

// Copies x, y and Ly of `gas` into `box` and counts the redraw.
void keep_box(BoxSnapshot& box, const Gas& gas);

// A real as a 16-bit screen integer: truncated toward zero.  A value that
// has no 16-bit truncation (out of range, or not a number) gives -32768,
// the integer an x87 store yields for it, and is then clipped off screen.
std::int16_t screen_int(Real value);

// Reads only x, y and Ly.  Leaves the drawing colour at 15 and the fill
// setting at the empty pattern in colour 0.  `sphere_radius` as in a
// snapshot.
void redraw_box(Graphics& screen, const Gas& gas, std::optional<int> sphere_radius = std::nullopt);
// The same picture from what a redraw pass kept.  Draws nothing while no
// snapshot has been taken, so the box area stays as it was (blank).
void redraw_box(Graphics& screen, const BoxSnapshot& box);

}  // namespace particulas
