#pragma once
// Base of the scene components of which one instance per class is registered and reached from
// anywhere through `Get` or `Instance`, which find or create one on demand unless lazy
// creation was switched off. The class-wide state is separate for each T.

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace sl {

template <class T>
class Singleton : public Behaviour {
public:
    /// The registered instance; searched for or created when none is and lazy creation is on.
    static T* Get() {
        if (m_instance) return m_instance.Get();
        if (!m_canLazyInstantiate) return nullptr;
        Scene* scene = Scene::Active();
        if (!scene) return nullptr;
        m_instance = scene->FindFirst<T>(true);
        if (!m_instance) {
            GameObject& object = scene->CreateObject(T::StaticType().Name());
            m_instance = &object.AddComponent<T>();
        }
        return m_instance.Get();
    }
    static T* Instance() { return Get(); }
    /// Whether an instance is registered and present; never searches or creates.
    static bool HasInstance() { return static_cast<bool>(m_instance); }

    /// Forgets the class-wide state, as at the start of a run.
    static void ResetClassState() {
        m_instance.Reset();
        m_canLazyInstantiate = true;
    }

protected:
    /// Registers the first T on this object unless an instance is present, then sets whether
    /// the accessors may search for or create one.
    void SetSingleton(bool allowLazyInstantiate = false) {
        if (!m_instance) m_instance = gameObject().template GetComponent<T>();
        m_canLazyInstantiate = allowLazyInstantiate;
    }

    static inline Ref<T> m_instance;
    static inline bool m_canLazyInstantiate = true;
};

} // namespace sl
