// The whole state of the simulation: N free point particles (1000 unless a
// run sets another number) in a box of 300 x Ly x 300 whose y wall (the
// piston, "truvan") moves between 20 and 300.
//
// `Gas` holds the variables the particle step (2-sim/step.h), the measurement
// and the keys work on, and nothing else: no cache, no handle, nothing
// derived.  Whatever may write a field (the step, the measurement,
// the keys, the tests) can do so freely; the fast sweep keeps what it learns
// in a cache of its own (2-sim/fast/fast_sweep.h), which whatever writes a
// particle's position or velocity between sweeps forgets.
//
// Widths are those the particle step is defined with (2-sim/step.h):
// particles, accumulators and pressures single precision, the piston and the
// derived results double precision.  The counters are wide enough for every
// N and measurement interval a run may set (2-sim/settings.h): `tempo` and
// the hit counters reach N x S (10^13 at most), 64-bit; a histogram count
// reaches N, 32-bit; `k` counts measurements, 32-bit as it always was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <tuple>
#include <type_traits>
#include <utility>

#include "1-num/real.h"
#include "2-sim/particle_array.h"

namespace particulas {

// The gas of a run that sets nothing: 1000 particles, a measurement every
// 200 sweeps.
inline constexpr int kParticles = 1000;
inline constexpr std::int32_t kMeasureEvery = 200;  // sweeps per measurement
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
inline constexpr std::int32_t kMeasurementInterval = kMeasureEvery * kParticles;  // particle steps
inline constexpr std::int16_t kRedrawInterval = 10;  // passes

// How the piston turns a particle back (2-sim/step.cpp has both rules):
// `truvan` as it always has, -Vy - 2 Vtruvan; `elastic` as a moving wall,
// 2u - Vy with u its velocity as the particles see it.
enum class PistonRule : std::int8_t { truvan, elastic };

struct Gas {
    // N particles: the six arrays always have the same size.
    Gas() : Gas(kParticles) {}
    explicit Gas(int particles)
        : x(particles), y(particles), z(particles), Vx(particles), Vy(particles), Vz(particles) {}

    ParticleArray x, y, z;     // positions
    ParticleArray Vx, Vy, Vz;  // velocities; a step adds V x 0.01

    float Pre_x = 0, Pre_y = 0, Pre_z = 0;  // pressures of the last measurement
    float mtx = 0, mty = 0, mtz = 0;        // momentum handed to x=0, y=0, z=0

    std::int64_t tempo = 0;  // particle steps since the last measurement
    // Hits on the walls x = 0, y = 0, z = 0 since the last measurement.
    std::int64_t hitx = 0, hity = 0, hitz = 0;
    std::int32_t histo[kBins] = {};  // counts of the last histogram
    // The seconds (or --seed) the gas was drawn from.  Nothing reads it while
    // the run goes on; it stays so that a state says which run it belongs to.
    std::int32_t t = 0;
    std::int32_t k = 0;      // measurements made

    // The histogram's bin edge, 100 once a count is done.  Nothing reads it;
    // it stays so that a state compares field by field with any other
    // implementation of this simulation.
    double velo = 0;
    double T = 0;            // temperature measure, V2medio / 3
    double V2medio = 0;      // mean squared speed
    double Ly = kInitialLy;  // piston position = extent of the box along y
    double Vtruvan = kInitialVtruvan;  // piston velocity; negative moves it down
    double PVT = 0;
    // Of the last measurement: the mean squared velocity along each axis
    // (T is about their mean) and the hits on each wall through the origin.
    double Tx = 0, Ty = 0, Tz = 0;
    std::int64_t hits_x = 0, hits_y = 0, hits_z = 0;

    std::int32_t measure_every = kMeasureEvery;  // S: a measurement every S sweeps

    std::int16_t h = 0;               // passes since the last redraw
    std::int16_t numero_arquivo = 0;  // number of the next histogram file
    std::int8_t opcao = 0;            // last key code read
    PistonRule piston = PistonRule::truvan;
};

// N, the number of particles.
inline int particle_count(const Gas& gas) { return gas.x.size(); }

// N x S: the value of `tempo` at which the measurement runs.
inline std::int64_t measurement_steps(const Gas& gas) {
    return std::int64_t{gas.measure_every} * particle_count(gas);
}

// Every field of the state, in declaration order, as a tuple of references:
// for whatever must see the whole state at once (the tests' hash and their
// field-by-field comparison).  The binding names every field of `Gas`, so a
// field added there and not here does not compile; name it in the `tie` too.
template <typename G>  // Gas or const Gas
constexpr auto gas_fields(G& gas) {
    static_assert(std::is_same_v<std::remove_const_t<G>, Gas>);
    auto& [x, y, z, Vx, Vy, Vz, Pre_x, Pre_y, Pre_z, mtx, mty, mtz, tempo, hitx, hity, hitz, histo, t, k, velo, T,
           V2medio, Ly, Vtruvan, PVT, Tx, Ty, Tz, hits_x, hits_y, hits_z, measure_every, h, numero_arquivo, opcao,
           piston] = gas;
    return std::tie(x, y, z, Vx, Vy, Vz, Pre_x, Pre_y, Pre_z, mtx, mty, mtz, tempo, hitx, hity, hitz, histo, t, k,
                    velo, T, V2medio, Ly, Vtruvan, PVT, Tx, Ty, Tz, hits_x, hits_y, hits_z, measure_every, h,
                    numero_arquivo, opcao, piston);
}

inline constexpr const char* kGasFieldNames[] = {
    "x", "y", "z", "Vx", "Vy", "Vz",
    "Pre_x", "Pre_y", "Pre_z", "mtx", "mty", "mtz",
    "tempo", "hitx", "hity", "hitz", "histo", "t", "k",
    "velo", "T", "V2medio", "Ly", "Vtruvan", "PVT",
    "Tx", "Ty", "Tz", "hits_x", "hits_y", "hits_z", "measure_every",
    "h", "numero_arquivo", "opcao", "piston",
};

namespace detail {
template <typename Tuple>
struct FieldBytes;
template <typename... Field>
struct FieldBytes<std::tuple<Field&...>> {
    static constexpr std::size_t value = (sizeof(Field) + ...);
};
using GasFields = decltype(gas_fields(std::declval<Gas&>()));
}  // namespace detail

static_assert(std::tuple_size_v<detail::GasFields> == std::size(kGasFieldNames));
// What the tuple leaves out of the struct is padding, less than one double
// (a particle array counts as its handle; its floats are on the heap):
// a field bound above but left out of the `tie` shows here (unless it is
// small enough to hide in that padding).
static_assert(sizeof(Gas) - detail::FieldBytes<detail::GasFields>::value < alignof(Gas));

}  // namespace particulas
