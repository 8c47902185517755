/*
 * Describes the box's size field for loading and rejects a box whose sides, once scaled, fall
 * outside the physics limits.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/scene/GameObject.h"

#include <cmath>

namespace sl {

namespace physics {

void CheckShapeSide(float side, double least, double most, const LoadContext& ctx) {
    // Both ends are allowed; a NaN side fails both comparisons and so is reported.
    if (side >= least && side <= most) return;
    ctx.Fail("a side is " + ShortNumber(side) + " after scale; it must be within " +
             ShortNumber(least) + ".." + ShortNumber(most));
}

} // namespace physics

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& b) {
    using namespace physics;
    b.Field("size", &BoxCollider2D::m_size, {0, kMaxCoordinate})
        .Check([](const BoxCollider2D& box, LoadContext& ctx) {
            const Vec3 scale = box.transform().LossyScale();
            FieldScope field(ctx, "size");
            // A mirrored object has a negative scale, hence fabs: size 2 at scale -0.5 counts as
            // 1.
            CheckShapeSide(std::fabs(box.m_size.x * scale.x), kMinBoxSide, kMaxCoordinate, ctx);
            CheckShapeSide(std::fabs(box.m_size.y * scale.y), kMinBoxSide, kMaxCoordinate, ctx);
        });
}

} // namespace sl
