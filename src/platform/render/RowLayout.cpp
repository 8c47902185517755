/*
 * Places an object's children at multiples of the spacing, closing the gaps left by inactive or
 * dying ones.
 */
#include "platform/render/RowLayout.h"

#include "platform/scene/GameObject.h"

namespace sl {

void RowLayout::Arrange() {
    int index = 0;
    for (Transform* child : transform().Children()) {
        if (!child->gameObject().ActiveSelf() || child->gameObject().IsDestroyPending()) continue;
        // Skipped children take no index: with spacing 16, hiding the second child puts the third
        // at 16.
        const float i = static_cast<float>(index++);
        const Vec3 at{m_spacing.x * i, m_spacing.y * i, child->LocalPosition().z};
        if (!(child->LocalPosition() == at)) child->SetLocalPosition(at);
    }
}

} // namespace sl
