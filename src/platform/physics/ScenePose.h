#pragma once
// Placements read from the scene's transforms for the physics world: an object's world pose,
// and the local matrix of one transform (the same maths as Transform).

#include "platform/physics/ConvexMath.h"

#include <cstdint>

namespace sl {
class GameObject;
class Transform;
} // namespace sl

namespace sl::physics {

struct Pose {
    Vec2 position{};
    float angle = 0; // degrees
    Vec2 scale{1, 1};
    int depth = 0; // ancestors above the object
    bool SamePlace(const Pose& o) const { return position == o.position && angle == o.angle; }
};

Affine2 LocalMatrix(const Transform& t);
Pose WorldPose(const GameObject& object);
/// The newest transform version from the object up to its root.
uint64_t ChainVersion(const GameObject& object);

} // namespace sl::physics
