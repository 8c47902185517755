#pragma once
// An endless sequence of the indices 0..count-1: each index once per pass, the first pass in
// order and every later pass freshly shuffled.

#include <vector>

namespace sl {

class ShuffledIndex {
public:
    /// A negative count counts as 0 (the sequence then yields -1).
    explicit ShuffledIndex(int count);

    /// Moves on one step and returns the index there.
    int Next();
    /// The index at the current step; past the end of a pass (or before the first Next())
    /// it starts a new shuffled pass. -1 for a count of 0.
    operator int();

private:
    int m_current = -1;
    std::vector<int> m_ids;
};

} // namespace sl
