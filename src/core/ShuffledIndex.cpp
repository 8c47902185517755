/*
 * Steps through a stored list of indices and reshuffles that list in place once the step falls
 * outside it.
 */
#include "core/ShuffledIndex.h"

#include "core/ExtentionMethods.h"

#include <numeric>

namespace sl {

ShuffledIndex::ShuffledIndex(int count) : m_ids(count > 0 ? static_cast<size_t>(count) : 0u) {
    std::iota(m_ids.begin(), m_ids.end(), 0);
}

int ShuffledIndex::Next() {
    if (m_ids.empty()) return -1; // nothing to step through; keeps m_current from running away
    ++m_current;
    return static_cast<int>(*this);
}

ShuffledIndex::operator int() {
    if (m_ids.empty()) return -1;
    if (ExtentionMethods::IsIndexValid(m_ids, m_current))
        return m_ids[static_cast<size_t>(m_current)];
    // With a count of 3, the fourth Next() arrives here with m_current at 3.
    ExtentionMethods::Shuffle(m_ids);
    m_current = 0;
    return m_ids.front();
}

} // namespace sl
