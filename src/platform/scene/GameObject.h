#pragma once
// A scene object: a name, a layer, an active flag, a place in the hierarchy, a transform and
// components in order. The scene owns it; everything else holds a Ref<GameObject>.

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace sl {

class Scene;

class GameObject final : public Object {
public:
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int Layer() const { return m_layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    /// Activating runs the creation and enable handlers of what becomes active.
    void SetActive(bool active);

    /// Persistent objects (with all their children) survive scene loads. A child marked
    /// persistent first moves to the root, keeping its world placement.
    bool Persistent() const { return m_persistent; }
    void MarkPersistent();

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    GameObject* Parent() const;
    Scene& GetScene() const { return *m_scene; }
    /// In the running scene (not a template, not being built).
    bool IsLive() const;

    template <class T>
    T& AddComponent() {
        auto owned = std::make_unique<T>();
        T& c = *owned;
        Attach(std::move(owned));
        return c;
    }
    /// Adds a component of a class known only at run time; nullptr for an abstract class.
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (c->Type().IsA(T::StaticType())) return static_cast<T*>(c.get());
        return nullptr;
    }
    Component* GetComponent(const TypeInfo& type) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (c->Type().IsA(T::StaticType())) out.push_back(static_cast<T*>(c.get()));
        return out;
    }
    /// Depth first from this object; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(FindInChildren(T::StaticType(), includeInactive));
    }
    /// This object, then each ancestor up to the root.
    template <class T>
    T* GetComponentInParent() const {
        return static_cast<T*>(FindInParents(T::StaticType()));
    }
    /// Components destroyed this frame are still found until the end of the frame, like any
    /// handle to them.
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    /// Calls the handler named `name` on every component of this object that has one; a name
    /// nobody handles is no error. Returns whether any handler ran.
    bool SendMessage(std::string_view name, const MsgArg& arg = {});
    /// The same for this object and then each ancestor up to the root.
    bool SendMessageUpwards(std::string_view name, const MsgArg& arg = {});

    // Used by Transform and Scene.
    void OnParentChanged();

private:
    friend class Scene;
    GameObject(Scene& scene, std::string name);

    void Attach(std::unique_ptr<Component> component);
    Component* FindInChildren(const TypeInfo& type, bool includeInactive) const;
    Component* FindInParents(const TypeInfo& type) const;
    void RefreshActiveInHierarchy();

    Scene* m_scene;
    std::string m_name;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_persistent = false;
    Transform m_transform{*this};
    std::vector<std::unique_ptr<Component>> m_components;
};

inline Transform& Component::transform() const {
    return m_gameObject->transform();
}
inline const std::string& Component::Name() const {
    return m_gameObject->Name();
}

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return m_gameObject->GetComponentInParent<T>();
}

} // namespace sl
