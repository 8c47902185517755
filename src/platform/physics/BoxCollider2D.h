#pragma once
// A box collider: `size` and the base's `offset` in the object's own space.

#include "platform/physics/Collider2D.h"

namespace sl {

namespace physics {
/// Fails through `ctx` unless a shape's side after scale lies within `least`..`most`.
void CheckShapeSide(float side, double least, double most, const LoadContext& ctx);
} // namespace physics

class BoxCollider2D : public Collider2D {
    SL_COMPONENT(BoxCollider2D, Collider2D)
public:
    static void Describe(TypeBuilder<BoxCollider2D>& b);

    Vec2 Size() const { return m_size; }
    void SetSize(Vec2 size) { Change(m_size, size); }

private:
    Vec2 m_size{1, 1};
};

} // namespace sl
