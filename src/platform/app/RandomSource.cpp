#include "platform/app/RandomSource.h"

namespace sl {

void RandomSource::Seed(uint64_t seed) {
    m_state.state = 0;
    m_state.inc = (seed << 1u) | 1u;
    NextU32();
    m_state.state += seed;
    NextU32();
}

// PCG32 (O'Neill): small, fast and with a well-mixed output.
uint32_t RandomSource::NextU32() {
    const uint64_t old = m_state.state;
    m_state.state = old * 6364136223846793005ULL + m_state.inc;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
}

float RandomSource::Range(float a, float b) {
    // 24 bits over [0, 2^24 - 1] mapped onto [0, 1] so that both ends can come up.
    const double unit = static_cast<double>(NextU32() >> 8u) / 16777215.0;
    return static_cast<float>(a + (static_cast<double>(b) - a) * unit);
}

int RandomSource::UpTo(int n) {
    if (n <= 0) return 0;
    // Rejection sampling keeps the choice unbiased.
    const uint64_t range = static_cast<uint64_t>(n) + 1u;
    const uint64_t limit = (uint64_t{1} << 32u) - ((uint64_t{1} << 32u) % range);
    uint64_t v = 0;
    do {
        v = NextU32();
    } while (v >= limit);
    return static_cast<int>(v % range);
}

} // namespace sl
