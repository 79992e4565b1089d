#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace particulas {

std::int32_t calendar_seconds() {
    return static_cast<std::int32_t>(std::time(nullptr));
}

double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void sleep_until_steady(double when) {
    const double wait = when - steady_seconds();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace particulas
