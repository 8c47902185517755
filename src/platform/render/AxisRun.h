#pragma once
// Private to the drawing layer: along a row of a turned box, the pixels x whose sampled position
// start + x * step (SDL's fixed point) lies within [low, high] form one run [Lo, Hi). From one
// row to the next the start moves by nearly the same amount, so each bound moves by a quotient
// and remainder worked out once: a row costs a few additions, not divisions, and gives exactly
// the run the division would.

#include <cstdint>

namespace sl {

class AxisRun {
public:
    /// The run of the row whose position at x = 0 is `start`.
    AxisRun(int step, int64_t low, int64_t high, int start);

    /// Moves on to the row whose position at x = 0 is `start` (any row, best the next).
    void Next(int start) {
        if (m_step == 0) {
            Flat(start);
            return;
        }
        const int64_t move = m_sign * (start - m_start);
        m_start = start;
        if (move != m_move) {
            m_move = move;
            m_moved = Divided(move);
        }
        Add(m_lo);
        Add(m_hi);
    }

    int64_t Lo() const { return m_step == 0 ? m_flatLo : m_lo.q; }
    int64_t Hi() const { return m_step == 0 ? m_flatHi : m_hi.q + 1; }

private:
    // floor(n / d) for the run's d = |step| > 0, kept as n = q * d + r with 0 <= r < d.
    struct Quotient {
        int64_t q = 0, r = 0;
    };

    Quotient Divided(int64_t n) const;
    // Both remainders lie in [0, d): their sum needs at most one carry, taken without a branch
    // (whether it comes follows the fraction of the slope, which a branch would often miss).
    void Add(Quotient& bound) const {
        const int64_t r = bound.r + m_moved.r;
        const int64_t carry = r >= m_d;
        bound.q += m_moved.q + carry;
        bound.r = r - (m_d & -carry);
    }
    // A step of 0: every x when the start is within the bounds, else none.
    void Flat(int start) {
        const bool inside = start >= m_low && start <= m_high;
        m_flatLo = inside ? -kFar : 0;
        m_flatHi = inside ? kFar : 0;
    }

    // Wide enough for any box, far from overflowing when clamped against one.
    static constexpr int64_t kFar = int64_t{1} << 40;

    int64_t m_step, m_d;
    int64_t m_low, m_high;
    int64_t m_sign;     // the numerators move by sign * the start's move
    int64_t m_start;    // the last row's
    int64_t m_move = 0; // the last move of the numerators, and its quotient by d
    Quotient m_moved;
    Quotient m_lo, m_hi;                // Lo and Hi - 1 as quotients
    int64_t m_flatLo = 0, m_flatHi = 0; // a step of 0: every x or none
};

} // namespace sl
