/*
 * Now asks the override while one is set, and otherwise turns the system clock's count since its
 * epoch into fractional seconds.
 */
#include "platform/app/UtcClock.h"

#include <chrono>

namespace sl {
namespace {
std::function<double()> g_override;
}

double UtcClock::Now() {
    if (g_override) return g_override();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

void UtcClock::SetOverride(std::function<double()> clock) {
    g_override = std::move(clock);
}

} // namespace sl
