#pragma once
// A physics component's link to its record in a physics world: the world's number, a slot
// and the slot's generation. An empty or stale handle finds nothing.

#include <cstdint>

namespace sl {

struct PhysicsHandle {
    uint32_t world = 0; // 0: not in any world
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool IsEmpty() const { return world == 0; }
    void Reset() { *this = {}; }
};

} // namespace sl
