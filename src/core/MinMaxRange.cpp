/*
 * Implements the reading side of a range: Value() calls Randomise() while no value is marked as
 * held, and the integer conversion rounds what Value() returns.
 */
#include "core/MinMaxRange.h"

#include "core/Utils.h"
#include "platform/app/Random.h"

namespace sl {

MinMaxRange::MinMaxRange(float val) : m_min(val), m_max(val), m_value(val) {}

// m_hasValue stays false, so the minimum put in m_value is only a placeholder that the first
// Value() replaces with a draw.
MinMaxRange::MinMaxRange(float min, float max)
    : m_min(min), m_max(max), m_hasMax(true), m_value(min) {}

float MinMaxRange::Value() {
    if (!m_hasValue) Randomise();
    return m_value;
}

MinMaxRange::operator int() {
    return Utils::RoundToEvenInt(Value());
}

void MinMaxRange::Randomise() {
    m_value = GetRandom();
    m_hasValue = true;
}

float MinMaxRange::GetRandom() const {
    // A fixed range consumes no random number.
    return m_hasMax ? Random::Range(m_min, m_max) : m_min;
}

void MinMaxRange::DescribeFields(FieldSet<MinMaxRange>& f) {
    f.Add("m_min", &MinMaxRange::m_min)
        .Add("m_max", &MinMaxRange::m_max)
        .Add("m_hasMax", &MinMaxRange::m_hasMax)
        .Add("m_hasValue", &MinMaxRange::m_hasValue);
}

} // namespace sl
