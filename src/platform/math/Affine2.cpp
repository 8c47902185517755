/*
 * Builds, composes and inverts 2D affine maps, with the columns (a, b) and (c, d) holding the
 * images of the x and y axes.
 */
#include "platform/math/Affine2.h"

#include "platform/math/Angle.h"

#include <cmath>

namespace sl {

Affine2 Affine2::FromTRS(Vec2 position, float degrees, Vec2 scale) {
    float cs = 1, sn = 0;
    if (degrees != 0) { // most objects never turn
        cs = std::cos(Radians(degrees));
        sn = std::sin(Radians(degrees));
    }
    // A turn of 90 degrees with scale (2, 3) gives about (0, 2) and (-3, 0) as columns.
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
}

Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
    const float det = Determinant();
    // Only an exact zero counts as singular; a tiny determinant is still divided by.
    if (det == 0) return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Vec2 Affine2::Solve(Vec2 p) const {
    const float det = Determinant();
    if (det == 0) return {};
    // The move was applied last, so it is undone first.
    const float x = p.x - tx, y = p.y - ty;
    return {(d * x - c * y) / det, (-b * x + a * y) / det};
}

} // namespace sl
