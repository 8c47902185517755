#pragma once
// Exact box maths for the queries: small convex polygons placed by 2D affine maps, a strict
// overlap test (shapes that merely touch do not overlap) and a linear sweep of one polygon
// against another. Lengths are world units.

#include "platform/math/Affine2.h"
#include "platform/math/Vec.h"

#include <array>

namespace sl::physics {

struct ConvexPoly {
    static constexpr int kMax = 8;
    std::array<Vec2, kMax> v{};
    int count = 0;

    /// A box of `size` centred on `center`, turned by `degrees`.
    static ConvexPoly Box(Vec2 center, Vec2 size, float degrees);
    /// The axis-aligned rectangle [min, max].
    static ConvexPoly Rect(Vec2 min, Vec2 max);
    ConvexPoly Mapped(const Affine2& m) const;
    Vec2 Min() const;
    Vec2 Max() const;
};

/// Moves every edge of the closed loop `by` to its left (inwards for a counter-clockwise
/// loop, into the solid for a tile outline); each corner goes to where its moved edges meet.
void InsetLoop(Vec2* points, int count, float by);

/// Whether the shapes overlap by more than `tolerance` along every separating axis.
bool Overlaps(const ConvexPoly& a, const ConvexPoly& b, float tolerance);

struct SweepHit {
    bool hit = false;
    /// Fraction of the motion at first contact (0 when overlapping at the start).
    float fraction = 0;
    /// Surface normal of `b` at the contact, pointing towards `a`.
    Vec2 normal{};
};

/// Moves `a` by `delta`; a hit when at some point of the motion the shapes overlap by more
/// than `tolerance`. A zero `delta` is the overlap test.
SweepHit Sweep(const ConvexPoly& a, Vec2 delta, const ConvexPoly& b, float tolerance);

} // namespace sl::physics
