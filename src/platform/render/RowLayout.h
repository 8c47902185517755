#pragma once
// Lays out an object's active children in a row: child i sits at i steps from the object's
// origin (its depth kept). For indicator rows whose pieces are made at run time.

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"

namespace sl {

class RowLayout : public Behaviour {
    SL_COMPONENT(RowLayout, Behaviour)
public:
    static void Describe(TypeBuilder<RowLayout>& b) { b.Field("spacing", &RowLayout::m_spacing); }

    void LateUpdate() override { Arrange(); }
    void Arrange();

    Vec2 Spacing() const { return m_spacing; }
    void SetSpacing(Vec2 spacing) { m_spacing = spacing; }

private:
    Vec2 m_spacing{16, 0};
};

} // namespace sl
