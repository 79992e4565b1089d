// What a headless run spends on a pass besides its sweep: the desktop
// loop's hooks and the key poll, timed over passes whose sweep does nothing.
// Run: build/bench/particulas_bench --benchmark_filter=pass
//   pass/headless      a headless run flat out, as the program drives it
//                      (the run object through 7-desktop/desktop_loop.cpp,
//                      no status line), per pass
//   pass/headless/keys the same with a key scripted every 1000 passes
//   pass/terminal      a headless run on a terminal (a pseudo-terminal of
//                      the benchmark's own) that nobody types on
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "5-os/terminal_keys.h"
#include "7-desktop/desktop_loop.h"

namespace {

using namespace particulas;

// A headless run without a status line: nothing ends it from outside.
class NoStop final : public RunWatcher {
public:
    std::optional<RunStop> stop_requested() override { return std::nullopt; }
    void after_pass(const Run&) override {}
};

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
    // A sweep that never measures, and files held that are never opened:
    // nothing is written.
    const Sweep sweep = [](Gas& g) {
        benchmark::DoNotOptimize(g.k);
        return false;
    };
    SteadyClock clock(nullptr, keys ? keys->fd() : -1);
    NoStop watcher;
    for (auto _ : state) {
        state.PauseTiming();
        RunSettings settings;
        settings.seconds = 1;
        settings.sweeps = kPasses;
        settings.messages = nullptr;
        settings.seen = false;
        settings.hold_files = true;
        // A key nobody acts on, so that the gas stays as it is.
        if (key_every > 0) {
            for (long pass = key_every; pass <= kPasses; pass += key_every) settings.keys.push_back({pass, {'x'}});
        }
        auto run = std::make_unique<Run>(std::move(settings), sweep);
        run->start(clock.now());
        if (keys) run->add_key_source(keys.get());
        state.ResumeTiming();
        run_desktop(*run, clock, watcher, nullptr);
        benchmark::DoNotOptimize(run->passes());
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
