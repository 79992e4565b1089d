#include "5-os/clock.h"

#include <time.h>

#include <chrono>
#include <ctime>

namespace particulas {

std::int32_t calendar_seconds() {
    return static_cast<std::int32_t>(std::time(nullptr));
}

double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

namespace {

// A number that changes once a tick of the coarse clock; where there is
// none, once a millisecond of the steady clock.
std::int64_t coarse_tick() {
#ifdef CLOCK_MONOTONIC_COARSE
    timespec now {};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0) {
        return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    }
#endif
    return static_cast<std::int64_t>(steady_seconds() * 1000);
}

}  // namespace

bool first_in_tick(std::int64_t& seen) {
    const std::int64_t tick = coarse_tick();
    if (tick == seen) return false;
    seen = tick;
    return true;
}

}  // namespace particulas
