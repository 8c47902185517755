#pragma once
// The base of the 2D colliders. A collider is part of the body of its nearest ancestor (or own
// object) with a Rigidbody2D, or of a static body when there is none; the physics world keeps
// its shape in step with the hierarchy. Colliders are not behaviours: pausing the game's
// behaviours leaves them alone.

#include "platform/math/Vec.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/scene/Component.h"

namespace sl {

class Rigidbody2D;

class Collider2D : public Component {
    SL_COMPONENT(Collider2D, Component)
public:
    ~Collider2D() override;

    static void Describe(TypeBuilder<Collider2D>& b) {
        using namespace physics;
        b.Field("enabled", &Collider2D::m_enabled)
            .Field("isTrigger", &Collider2D::m_isTrigger)
            .Field("offset", &Collider2D::m_offset, {-kMaxCoordinate, kMaxCoordinate})
            .Field("friction", &Collider2D::m_friction, {0, kMaxFactor})
            .Field("bounciness", &Collider2D::m_bounciness, {0, kMaxFactor});
    }

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { Change(m_enabled, enabled); }
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger) { Change(m_isTrigger, trigger); }
    Vec2 Offset() const { return m_offset; }
    void SetOffset(Vec2 offset) { Change(m_offset, offset); }
    float Friction() const { return m_friction; }
    void SetFriction(float friction) { Change(m_friction, friction); }
    float Bounciness() const { return m_bounciness; }
    void SetBounciness(float bounciness) { Change(m_bounciness, bounciness); }

    /// The body this collider is part of now, or nullptr for a static collider (or one not
    /// yet in the world).
    Rigidbody2D* AttachedRigidbody() const;

    /// Bumped by every change of the shape's settings; the world rebuilds the shape then.
    uint32_t ShapeVersion() const { return m_shapeVersion; }
    PhysicsHandle& Handle() { return m_handle; }
    const PhysicsHandle& Handle() const { return m_handle; }

protected:
    Collider2D() = default;
    template <class V>
    void Change(V& field, const V& value) {
        if (field == value) return;
        field = value;
        Touch();
    }
    /// A new shape version, announced to the scene's observers (the world rebuilds it).
    void Touch();

private:
    bool m_enabled = true;
    bool m_isTrigger = false;
    Vec2 m_offset{};
    float m_friction = 0.4f;
    float m_bounciness = 0.0f;
    uint32_t m_shapeVersion = 0;
    PhysicsHandle m_handle;
};

} // namespace sl
