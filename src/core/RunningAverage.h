#pragma once
// The mean of a stream of integers.

namespace sl {

class RunningAverage {
public:
    /// Restarts the stream as one value of `average`.
    void SetAverage(int average) {
        m_total = static_cast<float>(average);
        m_num = 1;
        m_average = m_total;
    }
    void AddValue(int value) {
        m_total += static_cast<float>(value);
        m_num += 1;
        m_average = m_total / m_num;
    }
    /// 0 before any value.
    float GetAverage() const { return m_average; }

private:
    float m_total = 0;
    float m_num = 0;
    float m_average = 0;
};

} // namespace sl
