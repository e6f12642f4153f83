/*
 * Wall time follows the system clock and uptime the steady clock, so changing the system date
 * shifts only now().
 */
#include "platform/Clock.h"

#include <thread>

namespace lumora::platform {

WallTime SystemClock::now() const {
    return std::chrono::system_clock::now();
}

double SystemClock::uptime() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::sleepFor(double seconds) {
    if (seconds > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}

}  // namespace lumora::platform
