// A long run through the real run object: 400000 sweeps, 2000 measurement
// intervals, some seventy piston strokes, a histogram and the user holding
// the piston at its lower bound.  Every sweep is checked as it ends, so a
// fault that needs hours of running to show is caught here in seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "2-sim/fast/fast_sweep.h"
#include "2-sim/gas.h"
#include "6-run/data_files.h"
#include "6-run/run.h"
#include "tests/support/gas_check.h"
#include "tests/support/scratch_folder.h"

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

// What the watched sweep finds; 0 means never.
struct Watch {
    long sweeps = 0;
    long broken_at = 0;      // first sweep leaving an invariant broken ...
    std::string broken;      // ... and which
    long record_off = 0;     // first sweep whose "record due" is not every 200th
    long ended_at_bound = 0; // sweeps ending with the piston at or beyond a bound
    std::size_t heap_settled = 0;
};

class LongRun : public testing::InScratchFolder {};

TEST_F(LongRun, KeepsEveryInvariantAndItsMemoryFlat) {
    // 5 units above the lower bound, less a fifth of a move: the piston
    // reaches the bound in the very last step of sweep 100, and the I read
    // right after it holds the piston there until the I of pass 150.
    const double start_Ly = 25.0 - 1e-5;

    // The program's own sweep, checked as it ends.
    Watch watch;
    SweepCache cache;
    auto watched_sweep = [&watch, &cache](Gas& gas) {
        const long s = ++watch.sweeps;
        const bool due = fast_sweep(gas, cache);
        if (due != (s % kSweepsPerRecord == 0) && watch.record_off == 0) watch.record_off = s;
        if (watch.broken_at == 0) {
            std::string broken = testing::broken_invariant(gas);
            if (!broken.empty()) {
                watch.broken_at = s;
                watch.broken = std::move(broken);
            }
        }
        if (gas.Ly <= kPistonBottom || gas.Ly > kPistonTop) ++watch.ended_at_bound;
        if (s == kSettled) watch.heap_settled = heap_in_use();
        return due;
    };

    RunSettings settings;
    settings.seconds = 31;
    settings.keys = {{100, {'I'}}, {120, {'H'}}, {150, {'I'}}};
    settings.sweeps = kSweeps;
    settings.messages = nullptr;
    settings.seen = false;
    particulas::Run run(std::move(settings), watched_sweep);
    ASSERT_TRUE(run.start(0));
    run.gas().Ly = start_Ly;
    while (run.pass()) {
    }
    EXPECT_EQ(run.passes(), kSweeps);
    EXPECT_EQ(run.end().cause, RunEndCause::sweeps);
    const std::size_t heap_at_end = heap_in_use();
    run.finish();
    const Gas& gas = run.gas();

    EXPECT_EQ(watch.sweeps, kSweeps);
    EXPECT_EQ(watch.broken_at, 0) << "after sweep " << watch.broken_at << ": " << watch.broken;
    EXPECT_EQ(watch.record_off, 0) << "first at sweep " << watch.record_off;
    EXPECT_GE(watch.ended_at_bound, 51) << "the piston was not held at its bound from pass 100 to 150";
    EXPECT_GT(gas.Ly, kPistonBottom) << "the piston never left its bound";
    EXPECT_EQ(gas.tempo, 0);
    EXPECT_EQ(gas.k, kSweeps / kSweepsPerRecord);
    EXPECT_FALSE(run.files_failed());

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
