/*
 * Keeps only local values and derives world ones through the parents at each call; world setters
 * convert back to local. Setters and SetParent go through Touch, which takes a new version and
 * tells the scene if a watched transform is in the subtree. Each transform counts those, so every
 * link change must correct the counts up the chain.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Placement.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace sl {
Vec3 Transform::TransformPoint(Vec3 local) const {
    return Placement::Of(*this).Apply(local);
}

Vec2 Transform::TransformVector(Vec2 local) const {
    return Placement::Of(*this).ApplyVector(local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Placement::Of(*this).Inverse(world);
}

Vec3 Transform::Position() const {
    if (!m_parent) return m_localPosition;
    return m_parent->TransformPoint(m_localPosition);
}

void Transform::SetPosition(Vec3 world) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(world) : world;
    Touch();
}

float Transform::Rotation() const {
    return m_parent ? m_parent->Rotation() + m_localRotation : m_localRotation;
}

void Transform::SetRotation(float worldDegrees) {
    // Angles are not wrapped: under a parent at 350, a world rotation of 10 is stored as -340.
    m_localRotation = m_parent ? worldDegrees - m_parent->Rotation() : worldDegrees;
    Touch();
}

Vec3 Transform::LossyScale() const {
    if (!m_parent) return m_localScale;
    const Vec3 p = m_parent->LossyScale();
    return {p.x * m_localScale.x, p.y * m_localScale.y, p.z * m_localScale.z};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Moving under itself or a descendant would close a loop that the walks up the parents never
    // leave.
    if (parent == m_parent || parent == this || (parent && parent->IsChildOf(*this))) return;
    // Read before the links change, since these values come through the old parent.
    const Vec3 worldPos = Position();
    const float worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    if (m_parent) {
        // Widened to signed before the minus, as negating the unsigned count would wrap.
        m_parent->AddWatchedAbove(-int64_t{m_watched});
        std::erase(m_parent->m_children, this);
    }
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
        parent->AddWatchedAbove(m_watched);
    }
    Touch();
    if (worldPositionStays) {
        const Vec3 ps = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent's 2 gives 3; under 0 the world value is stored undivided.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        m_localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        SetRotation(worldRot);
        SetPosition(worldPos);
    }
    m_owner.OnParentChanged();
}

void Transform::Watch() {
    // A second count would keep the ancestors' totals too high.
    if (m_watchedSelf) return;
    m_watchedSelf = true;
    AddWatchedAbove(1);
}

void Transform::AddWatchedAbove(int64_t count) {
    for (Transform* t = this; t; t = t->m_parent)
        t->m_watched = static_cast<uint32_t>(int64_t{t->m_watched} + count);
}

void Transform::AnnounceMove() {
    m_owner.GetScene().AnnounceMove(m_owner);
}

void Transform::DropFromParent() {
    if (!m_parent) return;
    std::erase(m_parent->m_children, this);
    m_parent->AddWatchedAbove(-int64_t{m_watched});
    m_watched = 0; // a destroyed object announces nothing more
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = m_parent; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::FindChild(std::string_view name) const {
    for (Transform* child : m_children) {
        // Depth first: a match below the first child wins over the second child itself.
        if (child->m_owner.Name() == name) return child;
        if (Transform* found = child->FindChild(name)) return found;
    }
    return nullptr;
}

} // namespace sl
