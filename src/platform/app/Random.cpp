#include "platform/app/Random.h"

namespace sl {
namespace {

// PCG32 (O'Neill): small, fast and with a well-mixed output.
struct Pcg32 {
    uint64_t state = 0x853c49e6748fea9bULL;
    uint64_t inc = 0xda3e39cb94b95bdbULL;

    uint32_t Next() {
        const uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
    }
};

Pcg32 g_rng;

} // namespace

void Random::Seed(uint64_t seed) {
    g_rng.state = 0;
    g_rng.inc = (seed << 1u) | 1u;
    g_rng.Next();
    g_rng.state += seed;
    g_rng.Next();
}

Random::State Random::Save() {
    return {g_rng.state, g_rng.inc};
}

void Random::Restore(State s) {
    g_rng.state = s.state;
    g_rng.inc = s.inc;
}

uint32_t Random::NextU32() {
    return g_rng.Next();
}

float Random::Range(float a, float b) {
    // 24 bits over [0, 2^24 - 1] mapped onto [0, 1] so that both ends can come up.
    const double unit = static_cast<double>(g_rng.Next() >> 8u) / 16777215.0;
    return static_cast<float>(a + (static_cast<double>(b) - a) * unit);
}

int Random::UpTo(int n) {
    if (n <= 0) return 0;
    // Rejection sampling keeps the choice unbiased.
    const uint64_t range = static_cast<uint64_t>(n) + 1u;
    const uint64_t limit = (uint64_t{1} << 32u) - ((uint64_t{1} << 32u) % range);
    uint64_t v = 0;
    do {
        v = g_rng.Next();
    } while (v >= limit);
    return static_cast<int>(v % range);
}

} // namespace sl
