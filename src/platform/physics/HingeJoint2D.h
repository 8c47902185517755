#pragma once
// A hinge between the rigid body on this object and a connected body (or a fixed point of the
// world when there is none). `anchor` is in this body's frame, `connectedAnchor` in the
// connected body's frame (in world space without a connected body). With the automatic
// configuration on, the connected anchor is taken from where the anchor is whenever the
// hinge is built. Any change rebuilds the hinge at the next physics update.

#include "platform/math/Vec.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Component.h"

namespace sl {

class HingeJoint2D : public Component {
    SL_COMPONENT(HingeJoint2D, Component)
public:
    ~HingeJoint2D() override;

    static void Describe(TypeBuilder<HingeJoint2D>& b);

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { Change(m_enabled, enabled); }
    Rigidbody2D* ConnectedBody() const { return m_connectedBody.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    Vec2 Anchor() const { return m_anchor; }
    void SetAnchor(Vec2 anchor) { Change(m_anchor, anchor); }
    Vec2 ConnectedAnchor() const { return m_connectedAnchor; }
    void SetConnectedAnchor(Vec2 anchor) { Change(m_connectedAnchor, anchor); }
    bool AutoConfigureConnectedAnchor() const { return m_autoConfigure; }
    void SetAutoConfigureConnectedAnchor(bool on) { Change(m_autoConfigure, on); }
    bool EnableCollision() const { return m_enableCollision; }
    void SetEnableCollision(bool on) { Change(m_enableCollision, on); }
    bool UseLimits() const { return m_useLimits; }
    /// Limits in degrees, relative to the angle at which the hinge was built.
    void SetLimits(bool use, float lowerDegrees, float upperDegrees);
    float LowerAngle() const { return m_lowerAngle; }
    float UpperAngle() const { return m_upperAngle; }
    /// The hinge's current angle in degrees, 0 while it is not built.
    float JointAngle() const;

    uint32_t Version() const { return m_version; }
    const Ref<Rigidbody2D>& ConnectedBodyRef() const { return m_connectedBody; }
    /// Written back by the world when it configures the connected anchor itself.
    void StoreConfiguredAnchor(Vec2 anchor) { m_connectedAnchor = anchor; }
    PhysicsHandle& Handle() { return m_handle; }
    const PhysicsHandle& Handle() const { return m_handle; }

private:
    template <class V>
    void Change(V& field, const V& value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    /// Counts the change and tells the scene, whose physics world then looks at the hinges.
    void Changed();

    bool m_enabled = true;
    Ref<Rigidbody2D> m_connectedBody;
    Vec2 m_anchor{};
    Vec2 m_connectedAnchor{};
    bool m_autoConfigure = true;
    bool m_enableCollision = false;
    bool m_useLimits = false;
    float m_lowerAngle = 0;
    float m_upperAngle = 359;
    uint32_t m_version = 0;
    PhysicsHandle m_handle;
};

} // namespace sl
