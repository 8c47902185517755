#include "platform/scene/Transform.h"

#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace sl {
namespace {
constexpr float kDegToRad = 0.017453292519943295f;
}

Transform::Affine Transform::WorldMatrix() const {
    const float rad = m_localRotation * kDegToRad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    // Local matrix: rotation times scale, then translation.
    Affine local{cs * m_localScale.x, sn * m_localScale.x, -sn * m_localScale.y,
                 cs * m_localScale.y, m_localPosition.x,   m_localPosition.y};
    if (!m_parent) return local;
    const Affine p = m_parent->WorldMatrix();
    return {p.a * local.a + p.c * local.b,          p.b * local.a + p.d * local.b,
            p.a * local.c + p.c * local.d,          p.b * local.c + p.d * local.d,
            p.a * local.tx + p.c * local.ty + p.tx, p.b * local.tx + p.d * local.ty + p.ty};
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    const Affine m = WorldMatrix();
    const float z = Position().z + local.z * LossyScale().z;
    return {m.a * local.x + m.c * local.y + m.tx, m.b * local.x + m.d * local.y + m.ty, z};
}

Vec2 Transform::TransformVector(Vec2 local) const {
    const Affine m = WorldMatrix();
    return {m.a * local.x + m.c * local.y, m.b * local.x + m.d * local.y};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Affine m = WorldMatrix();
    const float det = m.a * m.d - m.b * m.c;
    if (det == 0) return {};
    const float x = world.x - m.tx, y = world.y - m.ty;
    const float sz = LossyScale().z;
    return {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det,
            sz != 0 ? (world.z - Position().z) / sz : 0};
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
    m_localRotation = m_parent ? worldDegrees - m_parent->Rotation() : worldDegrees;
    Touch();
}

Vec3 Transform::LossyScale() const {
    if (!m_parent) return m_localScale;
    const Vec3 p = m_parent->LossyScale();
    return {p.x * m_localScale.x, p.y * m_localScale.y, p.z * m_localScale.z};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent || parent == this || (parent && parent->IsChildOf(*this))) return;
    const Vec3 worldPos = Position();
    const float worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    if (m_parent) std::erase(m_parent->m_children, this);
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    Touch();
    if (worldPositionStays) {
        const Vec3 ps = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        m_localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        SetRotation(worldRot);
        SetPosition(worldPos);
    }
    m_owner.OnParentChanged();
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
        if (child->m_owner.Name() == name) return child;
        if (Transform* found = child->FindChild(name)) return found;
    }
    return nullptr;
}

} // namespace sl
