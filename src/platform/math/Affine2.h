#pragma once
// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty. Object placements, collider
// frames and query shapes all use this one type, so every path computes a placement with the
// same operations in the same order (replays depend on it to the bit).

#include "platform/math/Vec.h"

namespace sl {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    /// Scales by `scale`, then turns by `degrees` (counter-clockwise), then moves to
    /// `position`.
    static Affine2 FromTRS(Vec2 position, float degrees, Vec2 scale);

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyLinear(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }
    /// The map that applies `inner` first, then this one.
    Affine2 operator*(const Affine2& inner) const;
    /// The inverse map; the identity for a singular map.
    Affine2 Inverse() const;
    /// The point that maps to `p`, solved directly (no inverse map is built); the origin for
    /// a singular map.
    Vec2 Solve(Vec2 p) const;
    bool operator==(const Affine2&) const = default;
};

} // namespace sl
