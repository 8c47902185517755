#pragma once
// The set of scene objects: it owns them, keeps them in creation order, indexes their
// components per class, runs the creation, enable, disable and destroy handlers, clones object
// trees and carries out destructions at the end of the frame.
//
// A live scene runs handlers; an inert one (templates, a scene file being loaded) only holds
// objects and their level data.

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneObserver.h"
#include "platform/scene/Services.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace sl {

/// The components of one class (and its subclasses) in creation order. Destroyed components
/// leave at the end of the frame.
class ComponentRegistry {
public:
    void Add(Component* c) { m_items.push_back(c); }
    void Compact();
    const std::vector<Component*>& Items() const { return m_items; }

private:
    std::vector<Component*> m_items;
};

class Scene {
public:
    enum class Kind { Live, Inert };

    explicit Scene(Kind kind = Kind::Live);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool IsLive() const { return m_kind == Kind::Live; }

    /// A new active object at the root or under `parent` (local placement zero).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// Copies `source` (from this or another scene) with its children, components and their
    /// level data. References into the copied tree point to the copy; others stay. The copy's
    /// creation handlers run before this returns.
    GameObject& Clone(const GameObject& source, GameObject* parent = nullptr,
                      bool worldPositionStays = true);

    /// Destruction at the end of the frame (FlushDestroyed), with OnDisable and OnDestroy.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void FlushDestroyed();
    /// Destroys every root object that is not persistent, at once (a scene unload).
    void DestroyNonPersistentNow();
    /// Destroys everything at once.
    void Clear();
    /// Moves every object of `other` (an inert scene) into this one and activates them.
    void Adopt(Scene& other);

    /// Runs Start for behaviours that became active and enabled and have not had it.
    void RunPendingStarts();

    /// Components of `type` in creation order, including those destroyed this frame.
    const std::vector<Component*>& Registry(const TypeInfo& type) const;
    /// The behaviours whose class defines `handler`, in creation order, including those
    /// destroyed this frame. The frame loop walks these, so a behaviour without the handler
    /// costs that walk nothing, not even the memory reads of looking at it.
    const std::vector<Component*>& Runners(FrameHandler handler) const {
        return m_runners[static_cast<size_t>(handler)].Items();
    }
    template <class T>
    T* FindFirst(bool activeOnly = true) const {
        for (Component* c : Registry(T::StaticType()))
            if (Usable(*c, activeOnly)) return static_cast<T*>(c);
        return nullptr;
    }
    template <class T, class Fn>
    void ForEach(Fn&& fn, bool activeOnly = true) const {
        const auto& items = Registry(T::StaticType());
        for (size_t i = 0; i < items.size(); ++i) // new entries may be added while walking
            if (Usable(*items[i], activeOnly)) fn(*static_cast<T*>(items[i]));
    }
    template <class T>
    std::vector<T*> FindAll(bool activeOnly = true) const {
        std::vector<T*> out;
        ForEach<T>([&](T& c) { out.push_back(&c); }, activeOnly);
        return out;
    }

    /// The first active object of that name, or nullptr.
    GameObject* FindObject(std::string_view name) const;
    /// Every object in creation order, including those destroyed this frame.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return m_objects; }
    size_t ObjectCount() const { return m_objectCount; }

    /// A class's one registered instance and whether it may be searched for or made on demand
    /// (the game's singletons); kept here so that it ends with the scene.
    struct SingletonSlot {
        Ref<Component> instance;
        bool lazy = true;
    };
    SingletonSlot& SingletonOf(const TypeInfo& type);

    /// The services of the engine that runs this scene; each module enters itself here.
    Services& GetServices() const { return m_services; }

    /// The running scene of the engine at work on this thread (in one of its frames, loads,
    /// start-up...: see Engine::Scope), or nullptr outside every engine. The static facades
    /// reach that engine's services through it.
    static Scene* Active();
    /// Makes `scene` the active one on this thread while it lives; the one before comes back at
    /// its end, so the scopes of several engines nest in call order.
    class ActiveScope {
    public:
        explicit ActiveScope(Scene& scene);
        ~ActiveScope();
        ActiveScope(const ActiveScope&) = delete;
        ActiveScope& operator=(const ActiveScope&) = delete;

    private:
        Scene* m_previous;
    };

    /// Told the ids of components as they are destroyed, in one call for each destroyed
    /// component or object tree (the engine stops their sequences there).
    using EndHook = std::function<void(std::span<const ObjectId>)>;
    void SetEndHook(EndHook hook) { m_endHook = std::move(hook); }

    /// Observers of the live scene's changes (see SceneObserver); the observer removes itself
    /// before it goes.
    void AddObserver(SceneObserver& observer) { m_observers.push_back(&observer); }
    void RemoveObserver(SceneObserver& observer);
    // Used by Transform, GameObject and the components that announce their changes.
    void AnnounceMove(GameObject& object);
    void AnnounceChange(GameObject& object);
    void AnnounceChange(Component& component);

    /// An observer of every by-name message delivered to this scene's objects (the trace of
    /// the run uses it); another scene's messages never reach it.
    using MessageObserver = std::function<void(const GameObject&, std::string_view, const MsgArg&)>;
    void SetMessageObserver(MessageObserver observer) { m_messageObserver = std::move(observer); }
    const MessageObserver& GetMessageObserver() const { return m_messageObserver; }

private:
    friend class GameObject;
    friend class Behaviour;

    static bool Usable(const Component& c, bool activeOnly) {
        return !activeOnly || c.gameObject().ActiveInHierarchy();
    }
    GameObject& NewObject(std::string name, GameObject* parent);
    GameObject& CloneTree(const GameObject& source, GameObject* parent, struct CloneMap& map,
                          std::vector<std::pair<const Component*, Component*>>& pairs);
    void Register(Component& c);
    void OnAttached(Component& c);
    /// Recomputes active-in-hierarchy below `root` and runs the handlers of what changed.
    void ApplyActivity(GameObject& root);
    /// Runs the creation and enable handlers of every active object below a fresh `root`.
    void ActivateFresh(GameObject& root);
    void ActivateObject(GameObject& object);
    void ActivateBehaviour(Behaviour& b);
    void DisableObject(GameObject& object);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void Ended(std::span<const ObjectId> ids) const;
    bool HandlersRun() const { return m_kind == Kind::Live && m_building == 0; }

    Kind m_kind;
    int m_building = 0;
    bool m_doomedComponents = false;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    size_t m_objectCount = 0;
    // A deque: a class seen for the first time in the middle of a walk over another class's
    // registry must not move that registry.
    mutable std::deque<ComponentRegistry> m_registries;
    std::array<ComponentRegistry, kFrameHandlerCount> m_runners;
    std::vector<Ref<Behaviour>> m_pendingStart;
    std::vector<Ref<GameObject>> m_destroyObjects;
    std::vector<Ref<Component>> m_destroyComponents;
    // The lists an activity change works with, kept from one change to the next so that a
    // change allocates nothing; a change made by the handlers of another takes the next lists
    // (a deque: taking them must not move the outer change's).
    struct ActivityLists {
        std::vector<GameObject*> subtree;
        std::vector<Ref<GameObject>> activated, deactivated;
    };
    std::deque<ActivityLists> m_activityLists;
    size_t m_activityDepth = 0;
    EndHook m_endHook;
    MessageObserver m_messageObserver;
    std::vector<SceneObserver*> m_observers;
    uint64_t m_joined = 0; // components that joined the registries
    // A deque: registering one class while another's slot is held must not move that slot.
    std::deque<SingletonSlot> m_singletons;
    mutable Services m_services; // the services are not the scene's to keep const
};

} // namespace sl
