#pragma once
// A seeded random generator: PCG32 of our own (not the standard library's distributions), so
// that a seed gives the same numbers on every platform and build. Each engine owns one; the
// game draws from its engine's through the Random facade.

#include <cstdint>

namespace sl {

class RandomSource {
public:
    /// The generator's whole state, to take the sequence back to an earlier point.
    struct State {
        uint64_t state = 0x853c49e6748fea9bULL;
        uint64_t inc = 0xda3e39cb94b95bdbULL;
    };

    void Seed(uint64_t seed);
    State Save() const { return m_state; }
    void Restore(State state) { m_state = state; }

    /// The raw 32-bit output.
    uint32_t NextU32();
    /// A uniform float in [a, b], both ends included (either order of a and b).
    float Range(float a, float b);
    /// A uniform integer in [0, n], both ends included; 0 for n <= 0.
    int UpTo(int n);

private:
    State m_state;
};

} // namespace sl
