#pragma once
// The one seeded random source of the game. Its own generator (not the standard library's
// distributions), so that a seed gives the same numbers on every platform and build.

#include <cstdint>

namespace sl {

class Random {
public:
    static void Seed(uint64_t seed);
    /// A uniform float in [a, b], both ends included (either order of a and b).
    static float Range(float a, float b);
    /// A uniform integer in [0, n], both ends included; 0 for n <= 0.
    static int UpTo(int n);
    /// The raw 32-bit output, for tests and hashing.
    static uint32_t NextU32();
    /// The generator's whole state, to take the sequence back to an earlier point.
    struct State {
        uint64_t state, inc;
    };
    static State Save();
    static void Restore(State state);
};

} // namespace sl
