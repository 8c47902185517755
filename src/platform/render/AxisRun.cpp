#include "platform/render/AxisRun.h"

namespace sl {
// With d = |step|: for a positive step, Lo = ceil((low - start) / d) and Hi - 1 =
// floor((high - start) / d); for a negative one, Lo = ceil((start - high) / d) and Hi - 1 =
// floor((start - low) / d). Each is floor((sign * start + bias) / d), a ceiling taking d - 1
// into its bias.
AxisRun::AxisRun(int step, int64_t low, int64_t high, int start)
    : m_step(step), m_d(step < 0 ? -int64_t{step} : step), m_low(low), m_high(high),
      m_sign(step > 0 ? -1 : 1), m_start(start) {
    if (m_step == 0) {
        Flat(start);
        return;
    }
    const int64_t loBias = step > 0 ? low + m_d - 1 : m_d - 1 - high;
    const int64_t hiBias = step > 0 ? high : -low;
    m_lo = Divided(m_sign * start + loBias);
    m_hi = Divided(m_sign * start + hiBias);
}

AxisRun::Quotient AxisRun::Divided(int64_t n) const {
    Quotient v{n / m_d, n % m_d};
    if (v.r < 0) {
        v.r += m_d;
        --v.q;
    }
    return v;
}

} // namespace sl
