#pragma once
// Component: a piece of behaviour or data on a scene object. Behaviour: a component that can be
// enabled and disabled and receives the frame loop's handlers.

#include "platform/scene/Message.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeInfo.h"

#include <string>
#include <string_view>
#include <vector>

namespace sl {

class GameObject;
class Transform;
class Collider2D;
class Sequence;
class SequenceHandle;

class Component : public Object {
public:
    static const TypeInfo& StaticType();
    virtual const TypeInfo& Type() const { return StaticType(); }

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    const std::string& Name() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Starts a timed sequence owned by this component; its first step runs inside this call.
    /// It ends when it returns or when this component or its object is destroyed.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(const SequenceHandle& handle);
    void StopAllSequences();

    /// Called when this component's object, or one above it, moved to another parent.
    virtual void OnHierarchyChanged() {}

    /// Its place in the order of joining the live scene: registries list components in it.
    uint64_t JoinOrder() const { return m_joinOrder; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    friend class Behaviour;
    GameObject* m_gameObject = nullptr;
    uint64_t m_joinOrder = 0;
    bool m_awoken = false;
};

class Behaviour : public Component {
    SL_COMPONENT(Behaviour, Component)
public:
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return m_started; }

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider2D& /*other*/) {}
    virtual void OnTriggerStay(Collider2D& /*other*/) {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnFocus(bool /*hasFocus*/) {}
    virtual void OnSceneLoaded() {}

protected:
    Behaviour() = default;

public:
    static void Describe(TypeBuilder<Behaviour>& b) { b.Field("enabled", &Behaviour::m_enabled); }

private:
    friend class Scene;
    bool m_enabled = true;
    bool m_started = false;
};

} // namespace sl
