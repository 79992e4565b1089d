// A long run through the real run loop: 400000 sweeps, 2000 measurement
// intervals, some seventy piston strokes, a histogram and the user holding
// the piston at its lower bound.  Every sweep is checked as it ends, so a
// fault that needs hours of running to show is caught here in seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "measure/data_files.h"
#include "platform/keyboard.h"
#include "sim/gas.h"
#include "sim/init.h"
#include "sim/run_loop.h"
#include "sim/step.h"
#include "tests/unit/gas_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define PARTICULAS_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PARTICULAS_TEST_ASAN 1
#endif
#endif

#ifdef PARTICULAS_TEST_ASAN
// The sanitizers' own allocator statistics; GCC ships no header for them.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace particulas {
namespace {

constexpr long kSweeps = 400000;
constexpr long kSweepsPerRecord = kMeasurementInterval / kParticles;
constexpr double kPistonMove = 0.005 * 0.01;
// The memory is taken once the keys are over and the first records are out,
// when everything the run will ever need has been set up.
constexpr long kSettled = 1000;

// Bytes the program holds on the heap.  Under AddressSanitizer malloc is
// the sanitizer's own, and only it knows.
std::size_t heap_in_use() {
#ifdef PARTICULAS_TEST_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// The sweep of the run, checked as it starts and ends.  The run loop takes a
// plain function, so what it finds is kept here; 0 means never.
struct Watch {
    long sweeps = 0;
    long tempo_off = 0;      // first sweep starting with tempo not a multiple of 1000
    long piston_out = 0;     // first sweep leaving Ly more than two moves beyond a bound
    long speed_changed = 0;  // first sweep leaving |Vtruvan| other than 0.005
    long particle_out = 0;   // first sweep leaving a particle outside the box
    long record_off = 0;     // first sweep whose "record due" is not every 200th
    long ended_at_bound = 0; // sweeps ending with the piston at or beyond a bound
    std::size_t heap_settled = 0;
} watch;

void note(long& first, long sweep_number) {
    if (first == 0) first = sweep_number;
}

bool watched_sweep(Gas& g) {
    const long s = ++watch.sweeps;
    if (g.tempo % kParticles != 0) note(watch.tempo_off, s);
    const bool due = sweep(g);
    if (due != (s % kSweepsPerRecord == 0)) note(watch.record_off, s);
    if (g.Ly < kPistonBottom - 2 * kPistonMove || g.Ly > kPistonTop + 2 * kPistonMove) note(watch.piston_out, s);
    if (std::fabs(g.Vtruvan) != 0.005) note(watch.speed_changed, s);
    if (g.Ly <= kPistonBottom || g.Ly > kPistonTop) ++watch.ended_at_bound;
    // x and z stand still between a particle's own steps, so the end of the
    // sweep sees them as each step left them.  y may stand above the piston
    // by the 0.05 it has moved since, and by the rounding of the clamp.
    const float y_top = static_cast<float>(g.Ly + 0.05 + 1e-4);
    bool out = false;
    for (int i = 0; i < kParticles; ++i) {
        out |= !(g.x[i] >= 0 && g.x[i] <= kBoxExtent) | !(g.z[i] >= 0 && g.z[i] <= kBoxExtent) |
               !(g.y[i] >= 0 && g.y[i] <= y_top);
    }
    if (out) note(watch.particle_out, s);
    if (s == kSettled) watch.heap_settled = heap_in_use();
    return due;
}

class LongRun : public testing::InScratchFolder {};

TEST_F(LongRun, KeepsEveryInvariantAndItsMemoryFlat) {
    static Gas g;
    init_gas(g, 31);
    // 5 units above the lower bound, less a fifth of a move: the piston
    // reaches the bound in the very last step of sweep 100, and the I read
    // right after it holds the piston there until the I of pass 150.
    g.Ly = 25.0 - 1e-5;

    Keyboard keys;
    keys.schedule(100, {'I'});
    keys.schedule(120, {'H'});
    keys.schedule(150, {'I'});
    DataFiles files;
    files.messages = nullptr;
    open_data_files(files);
    RunIO io{keys, files, nullptr};
    RunOptions options;
    options.max_passes = kSweeps;
    options.sweep = watched_sweep;
    watch = Watch{};

    EXPECT_EQ(run_passes(g, io, options), kSweeps);
    const std::size_t heap_at_end = heap_in_use();
    close_data_files(files);

    EXPECT_EQ(watch.sweeps, kSweeps);
    EXPECT_EQ(watch.tempo_off, 0) << "first at sweep " << watch.tempo_off;
    EXPECT_EQ(watch.record_off, 0) << "first at sweep " << watch.record_off;
    EXPECT_EQ(watch.piston_out, 0) << "first at sweep " << watch.piston_out;
    EXPECT_EQ(watch.speed_changed, 0) << "first at sweep " << watch.speed_changed;
    EXPECT_EQ(watch.particle_out, 0) << "first at sweep " << watch.particle_out;
    EXPECT_GE(watch.ended_at_bound, 51) << "the piston was not held at its bound from pass 100 to 150";
    EXPECT_GT(g.Ly, kPistonBottom) << "the piston never left its bound";
    EXPECT_EQ(g.tempo, 0);
    EXPECT_EQ(g.k, kSweeps / kSweepsPerRecord);
    EXPECT_FALSE(files.failed);

    EXPECT_LE(heap_at_end, watch.heap_settled)
        << "the heap grew by " << heap_at_end - watch.heap_settled << " bytes in "
        << kSweeps - kSettled << " sweeps";

    for (const char* name : {kPressureFile, kPvtFile}) {
        const std::string text = testing::read_file(name);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kSweeps / kSweepsPerRecord) << name;
    }
    const std::string histogram = testing::read_file("VEL_0.DAT");
    EXPECT_EQ(std::count(histogram.begin(), histogram.end(), '\n'), kBins);
}

}  // namespace
}  // namespace particulas
