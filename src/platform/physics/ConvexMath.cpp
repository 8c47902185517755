/*
 * Tests convex polygons against each other by separating axes, at rest or along a straight motion.
 * Sweep does the work: it projects both shapes on every edge normal and intersects the time spans
 * in which the projections overlap. Overlaps is a sweep with no motion. InsetLoop stands apart and
 * edits an outline in place.
 */
#include "platform/physics/ConvexMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sl::physics {
namespace {

struct Interval {
    float min, max;
};

Interval Project(const ConvexPoly& p, Vec2 axis) {
    // Starts inside out so that the first corner sets both ends.
    Interval out{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    for (int i = 0; i < p.count; ++i) {
        const float s =
            p.v[static_cast<size_t>(i)].x * axis.x + p.v[static_cast<size_t>(i)].y * axis.y;
        out.min = std::min(out.min, s);
        out.max = std::max(out.max, s);
    }
    return out;
}

// Unit normals of the edges of both shapes: the candidate separating axes.
template <class Fn>
bool ForEachAxis(const ConvexPoly& a, const ConvexPoly& b, Fn&& fn) {
    for (const ConvexPoly* p : {&a, &b}) {
        for (int i = 0; i < p->count; ++i) {
            const Vec2 e =
                p->v[static_cast<size_t>((i + 1) % p->count)] - p->v[static_cast<size_t>(i)];
            const float len = e.Length();
            // Repeated corners make an edge without a direction, which offers no axis.
            if (len <= 0) continue;
            // A false from the callback stops the walk, since one separating axis settles the
            // question.
            if (!fn(Vec2{-e.y / len, e.x / len})) return false;
        }
    }
    return true;
}

// The edge from (0, 0) to (2, 0) gives (0, 1); a zero-length edge gives the zero vector.
Vec2 LeftNormal(Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    const float len = d.Length();
    return len > 0 ? Vec2{-d.y / len, d.x / len} : Vec2{};
}

} // namespace

ConvexPoly ConvexPoly::Box(Vec2 center, Vec2 size, float degrees) {
    const Affine2 m = Affine2::FromTRS(center, degrees, {1, 1});
    const Vec2 h = size * 0.5f;
    ConvexPoly p;
    p.count = 4;
    p.v[0] = m.Apply({-h.x, -h.y});
    p.v[1] = m.Apply({h.x, -h.y});
    p.v[2] = m.Apply({h.x, h.y});
    p.v[3] = m.Apply({-h.x, h.y});
    return p;
}

ConvexPoly ConvexPoly::Rect(Vec2 min, Vec2 max) {
    ConvexPoly p;
    p.count = 4;
    p.v[0] = min;
    p.v[1] = {max.x, min.y};
    p.v[2] = max;
    p.v[3] = {min.x, max.y};
    return p;
}

void InsetLoop(Vec2* points, int count, float by) {
    if (count < 3 || by == 0) return;
    // Corners are overwritten as the loop runs, so the original first and previous corners are
    // kept aside for their neighbours.
    const Vec2 first = points[0];
    Vec2 prev = points[count - 1];
    for (int i = 0; i < count; ++i) {
        const Vec2 at = points[i];
        const Vec2 next = i + 1 < count ? points[i + 1] : first;
        const Vec2 n0 = LeftNormal(prev, at), n1 = LeftNormal(at, next);
        // One plus the cosine between the normals. At the corner (0, 0) of a counter-clockwise
        // square they are (1, 0) and (0, 1), joint is 1, and by = 1 moves the corner to (1, 1).
        const float joint = 1 + n0.x * n1.x + n0.y * n1.y;
        // Edges that fold back on each other have no meeting point: move along the first.
        points[i] = joint > 1e-3f ? at + (n0 + n1) * (by / joint) : at + n0 * by;
        prev = at;
    }
}

ConvexPoly ConvexPoly::Mapped(const Affine2& m) const {
    ConvexPoly out = *this;
    for (int i = 0; i < count; ++i)
        out.v[static_cast<size_t>(i)] = m.Apply(v[static_cast<size_t>(i)]);
    return out;
}

Vec2 ConvexPoly::Min() const {
    Vec2 out = v[0];
    for (int i = 1; i < count; ++i)
        out = {std::min(out.x, v[static_cast<size_t>(i)].x),
               std::min(out.y, v[static_cast<size_t>(i)].y)};
    return out;
}

Vec2 ConvexPoly::Max() const {
    Vec2 out = v[0];
    for (int i = 1; i < count; ++i)
        out = {std::max(out.x, v[static_cast<size_t>(i)].x),
               std::max(out.y, v[static_cast<size_t>(i)].y)};
    return out;
}

bool Overlaps(const ConvexPoly& a, const ConvexPoly& b, float tolerance) {
    return Sweep(a, {0, 0}, b, tolerance).hit;
}

SweepHit Sweep(const ConvexPoly& a, Vec2 delta, const ConvexPoly& b, float tolerance) {
    // Separating axes swept in time: on each axis the moving interval of `a` overlaps `b`'s
    // during [t0, t1]; the shapes overlap while every axis does.
    float enter = std::numeric_limits<float>::lowest();
    float exactEnter = enter;
    float exit = std::numeric_limits<float>::max();
    Vec2 normal{};
    const bool separated = !ForEachAxis(a, b, [&](Vec2 axis) {
        const Interval ia = Project(a, axis), ib = Project(b, axis);
        const float speed = delta.x * axis.x + delta.y * axis.y;
        // Without motion along this axis the gap never changes: it either separates the shapes
        // throughout or sets no time limit.
        if (std::fabs(speed) < 1e-9f)
            return ia.max - ib.min > tolerance && ib.max - ia.min > tolerance;
        // With a on [0, 1], b on [3, 4], speed 4 and tolerance 0.2, t0 is 2.2 / 4 = 0.55 and t1 is
        // 3.8 / 4 = 0.95.
        float t0 = (ib.min + tolerance - ia.max) / speed,
              t1 = (ib.max - tolerance - ia.min) / speed;
        // The same times without the tolerance, here 0.5 and 1: the tolerance decides whether
        // there is a hit, but the reported fraction is where the surfaces meet.
        float e0 = (ib.min - ia.max) / speed, e1 = (ib.max - ia.min) / speed;
        // A negative speed reaches the far end first.
        if (t0 > t1) std::swap(t0, t1);
        if (e0 > e1) std::swap(e0, e1);
        if (t0 > enter) {
            // The axis entered last is the one that makes contact; its normal is turned against
            // the motion.
            enter = t0;
            normal = speed > 0 ? -axis : axis;
        }
        exactEnter = std::max(exactEnter, e0);
        exit = std::min(exit, t1);
        return enter < exit;
    });
    // Contact lies beyond the end of the motion, or was over before it began.
    if (separated || enter > 1.0f || exit <= 0.0f) return {};
    // Shapes overlapping from the start have a negative entry time, clamped to 0. With a zero
    // delta the normal stays zero.
    return {true, std::clamp(exactEnter, 0.0f, 1.0f), normal};
}

} // namespace sl::physics
