#pragma once
// The game's seeded random numbers: a flat facade over the generator of the engine at work
// (see Engine::Scope). Two engines in one process draw from two generators.
//
// Outside every engine's scope there is no generator to keep: a draw comes from a generator
// in its unseeded state made for that one call (the same numbers every time, shared with
// nobody), Save reads that state, and Seed or Restore changes nothing and says so in one
// error line.

#include "platform/app/RandomSource.h"

#include <cstdint>

namespace sl {

class Random {
public:
    using State = RandomSource::State;

    static void Seed(uint64_t seed);
    /// A uniform float in [a, b], both ends included (either order of a and b).
    static float Range(float a, float b);
    /// A uniform integer in [0, n], both ends included; 0 for n <= 0.
    static int UpTo(int n);
    /// The raw 32-bit output, for tests and hashing.
    static uint32_t NextU32();
    static State Save();
    static void Restore(State state);
};

} // namespace sl
