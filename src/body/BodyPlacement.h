#pragma once
// World placement of objects deep in the body's chain of blocks, computed in one pass up the
// parents. The body nests each block below the one it grew from, and the scene's own world
// queries recompute every parent's placement once per level, which grows with the square of
// a long body's depth.

#include "platform/math/Vec.h"
#include "platform/scene/Transform.h"

namespace sl {

/// An object's local-to-world mapping: a 2D affine part and z offset and scale.
struct BodyPlacement {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0, sz = 1;

    /// The placement of `t` (its local space to world space).
    static BodyPlacement Of(const Transform& t);
    /// The placement of `child` given this one as its parent's.
    BodyPlacement Then(const Transform& child) const;

    Vec3 Origin() const { return {tx, ty, tz}; }
    Vec3 Apply(Vec3 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, tz + p.z * sz};
    }
    /// The local point that maps to `world`; the origin for a degenerate placement.
    Vec3 Inverse(Vec3 world) const;
};

/// The world position of `t`, as Transform::Position() gives it.
inline Vec3 WorldPoint(const Transform& t) {
    return BodyPlacement::Of(t).Origin();
}

} // namespace sl
