#pragma once
// The current UTC time, replaceable in tests.

#include <functional>

namespace sl {

class UtcClock {
public:
    /// Seconds since 1970-01-01 00:00:00 UTC, with the fraction.
    static double Now();
    /// Replaces the clock; an empty function restores the system clock.
    static void SetOverride(std::function<double()> clock);
};

} // namespace sl
