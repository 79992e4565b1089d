/*
 * Reads calendar time as whole seconds, and steady time as fractional seconds or as an integer
 * tick.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <time.h>

namespace particulas {

std::int32_t calendar_seconds() {
    return static_cast<std::int32_t>(std::time(nullptr));
}

double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace particulas

namespace particulas {

std::int64_t coarse_tick() {
#ifdef CLOCK_MONOTONIC_COARSE
    timespec now {};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0) {
        // Widened before the multiplication, so a 32-bit time_t cannot overflow it: 2 s and 5 ns
        // give 2000000005.
        return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    }
#endif
    return static_cast<std::int64_t>(steady_seconds() * 1000);
}

}  // namespace particulas
