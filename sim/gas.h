// The whole state of the simulation: 1000 free point particles in a box of
// 300 x Ly x 300 whose y wall (the piston, "truvan") moves between 20 and 300.
//
// Widths follow the model exactly: particles, accumulators and pressures are
// single precision, the piston and the derived results double precision, and
// the counters that pass 32767 are 32-bit.  Every real expression that writes
// one of these fields is evaluated in `Real` and rounded once, when stored.
#pragma once

#include <cstdint>

namespace particulas {

// Extended precision: on x86-64 `long double` is the x87 format with a 64-bit
// significand, rounding to nearest, ties to even.  This is the precision of
// every intermediate result in the model; the stores round to float/double.
using Real = long double;

inline constexpr int kParticles = 1000;
inline constexpr int kBins = 200;

inline constexpr float kBoxExtent = 300.0f;    // far walls x = 300, z = 300
inline constexpr float kPistonTop = 300.0f;    // piston reverses above this
inline constexpr float kPistonBottom = 20.0f;  // ... and at or below this
inline constexpr float kMomentumFactor = 20.0f;
inline constexpr float kPistonReflection = 2.0f;
inline constexpr float kLargestDraw = 32767.0f;
inline constexpr float kVelocityScale = 100.0f;
inline constexpr float kVelocityOffset = 50.0f;
inline constexpr double kTimeStep = 0.01;  // the double nearest 0.01, widened when used
inline constexpr double kInitialLy = 300.0;
inline constexpr double kInitialVtruvan = -0.005;
inline constexpr std::int32_t kMeasurementInterval = 200000;  // particle steps
inline constexpr std::int16_t kRedrawInterval = 10;           // passes

// What the sweep knows about each particle's next move, so that it need not
// work it out again in extended precision: while a coordinate stays in one
// binade and its velocity does not change, every move adds the same float.
// Derived data, not part of the model: each entry names the velocity and the
// binade it was made for and is used only while both still hold, so the gas
// fields may be changed freely (as the tests and the keys do).
struct MoveSteps {
    float delta[3][kParticles] = {};     // what one move adds
    float velocity[3][kParticles] = {};  // ... for this velocity component
    std::uint32_t binade[3][kParticles] = {};  // ... in this binade (sign and exponent + 1); 0: none
};

struct Gas {
    float x[kParticles] = {};
    float y[kParticles] = {};
    float z[kParticles] = {};
    float Vx[kParticles] = {};
    float Vy[kParticles] = {};
    float Vz[kParticles] = {};

    float Pre_x = 0, Pre_y = 0, Pre_z = 0;  // pressures of the last measurement
    float mtx = 0, mty = 0, mtz = 0;        // momentum handed to x=0, y=0, z=0

    std::int32_t tempo = 0;  // particle steps since the last measurement
    std::int16_t histo[kBins] = {};
    std::int32_t t = 0;      // clock seconds the generator was seeded from
    std::int32_t k = 0;      // measurements made

    double velo = 0;         // lower edge of the histogram bin being counted
    double T = 0;            // temperature measure, V2medio / 3
    double V2medio = 0;      // mean squared speed
    double Ly = kInitialLy;  // piston position = extent of the box along y
    double Vtruvan = kInitialVtruvan;  // piston velocity; negative moves it down
    double PVT = 0;

    std::int16_t h = 0;               // passes since the last redraw
    std::int16_t numero_arquivo = 0;  // number of the next histogram file
    std::int8_t opcao = 0;            // last key code read

    MoveSteps steps;
};

}  // namespace particulas
