#pragma once
// Base of the scene components of which one instance per class is registered and reached from
// anywhere through `Get` or `Instance`, which find or create one on demand unless lazy
// creation was switched off. The registration lives in the running scene, so it ends with the
// engine that owns it and two engines never share one.

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace sl {

template <class T>
class Singleton : public Behaviour {
public:
    /// The registered instance; searched for or created when none is and lazy creation is on.
    static T* Get() {
        Scene* scene = Scene::Active();
        if (!scene) return nullptr;
        Scene::SingletonSlot& slot = scene->SingletonOf(T::StaticType());
        if (slot.instance) return static_cast<T*>(slot.instance.Get());
        if (!slot.lazy) return nullptr;
        T* found = scene->FindFirst<T>(true);
        if (!found) found = &scene->CreateObject(T::StaticType().Name()).template AddComponent<T>();
        slot.instance = found;
        return found;
    }
    static T* Instance() { return Get(); }
    /// The registered instance if it is present; never searches or creates.
    static T* Registered() {
        Scene* scene = Scene::Active();
        return scene ? static_cast<T*>(scene->SingletonOf(T::StaticType()).instance.Get())
                     : nullptr;
    }
    static bool HasInstance() { return Registered() != nullptr; }

protected:
    /// Registers the first T on this object unless an instance is present, then sets whether
    /// the accessors may search for or create one.
    void SetSingleton(bool allowLazyInstantiate = false) {
        Scene::SingletonSlot& slot = gameObject().GetScene().SingletonOf(T::StaticType());
        if (!slot.instance) slot.instance = gameObject().template GetComponent<T>();
        slot.lazy = allowLazyInstantiate;
    }
};

} // namespace sl
