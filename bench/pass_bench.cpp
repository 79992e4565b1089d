// What a headless run spends on a pass besides its sweep: the desktop
// loop's hooks and the key poll, timed over passes whose sweep does nothing.
// Run: build/bench/particulas_bench --benchmark_filter=pass
//   pass/headless      a headless run flat out, as the program drives it
//                      (7-desktop/desktop_loop.cpp, no status line), per pass
//   pass/headless/keys the same with a key scripted every 1000 passes
//   pass/terminal      a headless run on a terminal (a pseudo-terminal of
//                      the benchmark's own) that nobody types on
#include <benchmark/benchmark.h>

#include <memory>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "7-desktop/desktop_loop.h"
#include "5-os/terminal_keys.h"
#include "2-sim/init.h"

namespace {

using namespace particulas;

void BM_HeadlessPasses(benchmark::State& state, long key_every, bool terminal) {
    constexpr long kPasses = 100000;
    int master = -1, slave = -1;
    std::unique_ptr<TerminalKeys> keys;
    if (terminal) {
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        termios raw {};
        tcgetattr(slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        keys = std::make_unique<TerminalKeys>(slave, kEscapeWaitMs);
    }
    auto gas = std::make_unique<Gas>();
    init_gas(*gas, 1);
    // A sweep that never measures: the files are never written.
    const Sweep sweep = [](Gas& g) {
        benchmark::DoNotOptimize(g.k);
        return false;
    };
    for (auto _ : state) {
        state.PauseTiming();
        DataFiles files;
        Keyboard keyboard;
        // A key nobody acts on, so that the gas stays as it is.
        if (key_every > 0) {
            for (long pass = key_every; pass <= kPasses; pass += key_every) keyboard.schedule(pass, {'x'});
        }
        if (keys) keyboard.add_source(keys.get());
        RunIO io {keyboard, files};
        Desktop desktop;
        desktop.max_passes = kPasses;
        desktop.stop_requested = [] { return false; };
        FrontState front;
        state.ResumeTiming();
        benchmark::DoNotOptimize(run_desktop(*gas, sweep, io, desktop, front));
    }
    // Seconds a pass.
    state.counters["per_pass"] =
        benchmark::Counter(kPasses, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    keys.reset();
    if (terminal) {
        close(master);
        close(slave);
    }
}

BENCHMARK_CAPTURE(BM_HeadlessPasses, pass/headless, 0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HeadlessPasses, pass/headless/keys, 1000, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HeadlessPasses, pass/terminal, 0, true)->Unit(benchmark::kMillisecond);

}  // namespace
