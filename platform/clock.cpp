#include "platform/clock.h"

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

}  // namespace particulas
