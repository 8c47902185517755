#pragma once
// The four directions in which the body grows; 0 to 3 index every per-direction table and a
// block's neighbour slots.

#include <cstdint>

namespace sl {

enum class eBlockDirection : int32_t {
    None = -1,
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    Count = 4,
};

/// The table index of a real direction (callers pass Up to Right only).
constexpr int DirIndex(eBlockDirection d) {
    return static_cast<int>(d);
}
/// Whether `d` is one of Up, Down, Left, Right.
constexpr bool IsRealDirection(eBlockDirection d) {
    return DirIndex(d) >= 0 && DirIndex(d) < DirIndex(eBlockDirection::Count);
}
/// Left and Right run along x; every other value counts as vertical.
constexpr bool IsHorizontal(eBlockDirection d) {
    return d == eBlockDirection::Left || d == eBlockDirection::Right;
}

} // namespace sl
