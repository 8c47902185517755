#pragma once
// A float that is either fixed or drawn at random between a minimum and a maximum. Reading it
// as a value draws once and keeps the result; GetRandom() draws afresh each call. Holders share
// one range through std::shared_ptr, so all of them see the same cached value.

#include "platform/scene/Fields.h"

namespace sl {

class MinMaxRange {
public:
    // Level data. `m_hasValue` is level data too: a range loaded with it set reads its cached
    // value (0 after loading or cloning, which do not carry the value) until Randomise().
    float m_min = 0;
    float m_max = 0;
    bool m_hasMax = false;
    bool m_hasValue = false;

    MinMaxRange() = default;
    /// A fixed range of value `val`.
    explicit MinMaxRange(float val);
    MinMaxRange(float min, float max);

    float Min() const { return m_min; }
    float Max() const { return m_hasMax ? m_max : m_min; }
    /// The cached value, drawn on first use.
    float Value();
    operator float() { return Value(); }
    /// The cached value rounded to the nearest integer, halves to even.
    operator int();

    /// Draws a new cached value.
    void Randomise();
    /// A fresh draw that neither reads nor writes the cache.
    float GetRandom() const;
    /// A fixed range of 0 (`m_max` plays no part).
    bool IsZero() const { return m_min == 0.0f && !m_hasMax; }

    static void DescribeFields(FieldSet<MinMaxRange>& f);

private:
    float m_value = 0;
};

} // namespace sl
