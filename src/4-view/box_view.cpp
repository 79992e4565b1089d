#include "4-view/box_view.h"

#include <cmath>
#include <limits>

namespace particulas {

namespace {

constexpr int kBackground = 0;
constexpr int kForeground = 15;
constexpr int kOrigin = 100;  // pixel of the box corner x = 0, y = 0
constexpr int kParticleRadius = 2;
// The box's area, which the view clears: inside the frame's sides.
constexpr int kAreaLeft = 99, kAreaTop = 99, kAreaRight = 401;
// Offsets of the piston's top and bottom rows from Ly, held in single
// precision and added to Ly in `Real`.
constexpr float kPistonTopOffset = 103.0f;
constexpr float kPistonBottomOffset = 107.0f;

}  // namespace

std::int16_t screen_int(Real value) {
    // Exactly the reals that truncate into 16 bits; not-a-number fails both.
    if (!(value > -32769.0 && value < 32768.0)) return std::numeric_limits<std::int16_t>::min();
    return static_cast<std::int16_t>(static_cast<int>(value));
}

namespace {

// One drawing for both the live gas and a snapshot of it: the same reads of
// the same three fields, so the two cannot drift apart.
void draw_box(Graphics& screen, const float* x, const float* y, int particles, double Ly,
              std::optional<int> sphere_radius) {
    setfillstyle(screen, kEmptyFill, kBackground);
    bar(screen, kAreaLeft, kAreaTop, kAreaRight, 407);

    const Real ly = Ly;
    const std::int16_t piston_top = screen_int(Real{kPistonTopOffset} + ly);
    rectangle(screen, 99, piston_top, 401, screen_int(Real{kPistonBottomOffset} + ly));

    line(screen, 98, 98, 402, 98);
    line(screen, 402, 407, 402, 98);
    // The left side stops five rows above the right one: that is the
    // picture users know, and it is kept.
    line(screen, 98, 402, 98, 98);

    // No bottom side: row 407 between the sides is painted out, over the
    // piston's lower edge when the piston stands at 300.
    setcolor(screen, kBackground);
    line(screen, 99, 407, 401, 407);
    setcolor(screen, kForeground);

    for (int n = 0; n < particles; ++n) {
        // 16-bit screen arithmetic: the offset is added to the truncated
        // value and wraps as a 16-bit integer would.
        const auto column = static_cast<std::int16_t>(screen_int(x[n]) + kOrigin);
        const auto row = static_cast<std::int16_t>(screen_int(y[n]) + kOrigin);
        if (sphere_radius) {
            // Inside the frame and above the piston: a sphere near a wall
            // never draws over it.
            circle_within(screen, column, row, *sphere_radius, kAreaLeft, kAreaTop, kAreaRight, piston_top - 1);
        } else {
            circle(screen, column, row, kParticleRadius);
        }
    }
}

}  // namespace

void keep_box(BoxSnapshot& box, const Gas& gas) {
    box.x.assign(gas.x.begin(), gas.x.end());
    box.y.assign(gas.y.begin(), gas.y.end());
    box.Ly = gas.Ly;
    ++box.taken;
}

int particle_radius(double diameter) { return static_cast<int>(std::floor(diameter / 2 + 0.5)); }

void redraw_box(Graphics& screen, const Gas& gas, std::optional<int> sphere_radius) {
    draw_box(screen, gas.x, gas.y, particle_count(gas), gas.Ly, sphere_radius);
}

void redraw_box(Graphics& screen, const BoxSnapshot& box) {
    if (box.taken == 0) return;
    draw_box(screen, box.x.data(), box.y.data(), static_cast<int>(box.x.size()), box.Ly, box.sphere_radius);
}

}  // namespace particulas
