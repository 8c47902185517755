#pragma once
// Placements read from the scene's transforms for the physics world: an object's world pose
// and how recently anything up its chain moved.

#include "platform/math/Vec.h"

#include <cstdint>

namespace sl {
class GameObject;
} // namespace sl

namespace sl::physics {

struct Pose {
    Vec2 position{};
    float angle = 0; // degrees
    Vec2 scale{1, 1};
    int depth = 0; // ancestors above the object
    bool SamePlace(const Pose& o) const { return position == o.position && angle == o.angle; }
};

Pose WorldPose(const GameObject& object);
/// The newest transform version from the object up to its root.
uint64_t ChainVersion(const GameObject& object);

} // namespace sl::physics
