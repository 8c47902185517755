/*
 * Keeps the objects of a scene and runs their life cycle, from creation and cloning through
 * activation and deferred start to destruction. Attached components enter lists kept per type and
 * per frame handler. A change of activity is first written to the flags of a whole subtree and
 * then turned into handler calls. Destroy only marks and queues; FlushDestroyed runs the closing
 * handlers, drops the doomed from the lists and then deletes them. Handlers can call back into the
 * scene, so many loops here go by index, by handle or over a swapped-out queue.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace sl {
namespace {

// Per thread: a scene staged on another thread sees no engine's services.
thread_local Scene* g_active = nullptr;

// Objects of a subtree, parents before children.
// `root` and everything below it, parents before children, into `out`.
void FillSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.assign(1, &root);
    // The list grows while it is walked, so the loop uses an index and reads the size again on
    // each pass; push_back would invalidate an iterator. The result is level by level: root, its
    // children, then their children.
    for (size_t i = 0; i < out.size(); ++i)
        for (Transform* child : out[i]->transform().Children())
            out.push_back(&child->gameObject());
}

std::vector<GameObject*> Subtree(GameObject& root) {
    std::vector<GameObject*> out;
    FillSubtree(root, out);
    return out;
}

// Handles suit a walk that runs handlers: an item deleted by an earlier handler reads as absent
// instead of dangling.
template <class T>
std::vector<Ref<T>> Refs(const std::vector<T*>& items) {
    return {items.begin(), items.end()};
}

} // namespace

// Links the id of each cloned original to its copy while Scene::Clone runs. An id from outside the
// cloned tree maps to nullptr.
struct CloneMap final : CloneContext {
    std::unordered_map<uint64_t, Object*> map;
    // Generation in the high half, index in the low half: generation 2, index 5 gives 2 * 2^32 + 5
    // = 8589934597.
    static uint64_t Key(ObjectId id) { return (uint64_t{id.generation} << 32u) | id.index; }
    void Add(const Object& from, Object& to) { map[Key(from.Id())] = &to; }
    Object* Map(ObjectId original) const override {
        const auto it = map.find(Key(original));
        return it == map.end() ? nullptr : it->second;
    }
};

// Reads the flag through each stored pointer, so it must run while the marked components still
// exist.
void ComponentRegistry::Compact() {
    std::erase_if(m_items, [](Component* c) { return c->IsDestroyPending(); });
}

Scene::Scene(Kind kind) : m_kind(kind) {}

Scene::~Scene() {
    Clear();
    // Reset after Clear, so handlers run by the teardown can still reach this scene through
    // Active().
    if (g_active == this) g_active = nullptr;
}

Scene* Scene::Active() {
    return g_active;
}

// Scopes nest by each remembering the scene it replaced, so they must end in reverse order of
// their creation.
Scene::ActiveScope::ActiveScope(Scene& scene) : m_previous(std::exchange(g_active, &scene)) {}
Scene::ActiveScope::~ActiveScope() {
    g_active = m_previous;
}
Scene::SingletonSlot& Scene::SingletonOf(const TypeInfo& type) {
    if (m_singletons.size() <= type.Index()) m_singletons.resize(type.Index() + 1);
    return m_singletons[type.Index()];
}

const std::vector<Component*>& Scene::Registry(const TypeInfo& type) const {
    // Grows even on a read, so a type that no component has joined yields an empty list. Sizing by
    // the type count lets one growth cover the types known so far.
    if (m_registries.size() <= type.Index()) m_registries.resize(TypeInfo::Count() + 1);
    return m_registries[type.Index()].Items();
}

GameObject& Scene::NewObject(std::string name, GameObject* parent) {
    // The constructor is private to GameObject and its friend Scene, so make_unique could not call
    // it.
    m_objects.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    ++m_objectCount;
    GameObject& o = *m_objects.back();
    if (parent) {
        ++m_building; // a new object has nothing to activate yet
        o.transform().SetParent(&parent->transform(), false);
        --m_building;
    }
    return o;
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    return NewObject(std::move(name), parent);
}

void Scene::RemoveObserver(SceneObserver& observer) {
    std::erase(m_observers, &observer);
}

void Scene::AnnounceMove(GameObject& object) {
    for (SceneObserver* o : m_observers)
        o->ObjectMoved(object);
}

void Scene::AnnounceChange(GameObject& object) {
    for (SceneObserver* o : m_observers)
        o->ObjectChanged(object);
}

void Scene::AnnounceChange(Component& component) {
    for (SceneObserver* o : m_observers)
        o->ComponentChanged(component);
}

void Scene::Register(Component& c) {
    // In other kinds of scene a component gets no join order and enters no list; Adopt registers
    // it again with the scene that takes it over.
    if (m_kind != Kind::Live) return;
    c.m_joinOrder = ++m_joined;
    for (SceneObserver* o : m_observers)
        o->ComponentAdded(c);
    // The component is listed under its own type and each base, so asking the registry for a base
    // type also finds derived components.
    for (const TypeInfo* t = &c.Type(); t; t = t->Base()) {
        if (m_registries.size() <= t->Index()) m_registries.resize(TypeInfo::Count() + 1);
        m_registries[t->Index()].Add(&c);
    }
    const TypeInfo& type = c.Type();
    if (!type.IsA(Behaviour::StaticType())) return;
    // A subclass that does not declare itself may add handlers its declared class lacks.
    const bool undeclared = typeid(c) != type.CppType();
    for (int h = 0; h < kFrameHandlerCount; ++h)
        if (undeclared || type.Defines(static_cast<FrameHandler>(h))) m_runners[h].Add(&c);
}

void Scene::OnAttached(Component& c) {
    Register(c);
    if (HandlersRun() && c.gameObject().ActiveInHierarchy()) {
        // Set before Awake runs, so that an activation triggered from inside Awake does not call
        // it a second time.
        c.m_awoken = true;
        if (auto* b = dynamic_cast<Behaviour*>(&c)) {
            b->Awake();
            // Both conditions are read after Awake, which may have disabled the behaviour or
            // deactivated its object.
            if (b->Enabled() && b->gameObject().ActiveInHierarchy()) ActivateBehaviour(*b);
        }
    }
}

// OnEnable runs now, Start waits for RunPendingStarts. A behaviour switched off and on before that
// is queued twice; m_started makes the second entry harmless.
void Scene::ActivateBehaviour(Behaviour& b) {
    b.OnEnable();
    if (!b.m_started) m_pendingStart.emplace_back(&b);
}

void Scene::ActivateObject(GameObject& object) {
    const Ref<GameObject> alive(&object);
    // An index is used because Awake and OnEnable may add components and so reallocate the list.
    for (size_t i = 0; i < object.m_components.size() && alive; ++i) {
        Component& c = *object.m_components[i];
        if (c.IsDestroyPending() || !object.ActiveInHierarchy()) continue;
        auto* b = dynamic_cast<Behaviour*>(&c);
        if (!c.m_awoken) {
            c.m_awoken = true;
            if (b) b->Awake();
        }
        if (b && alive && b->Enabled() && object.ActiveInHierarchy()) ActivateBehaviour(*b);
    }
}

// Behaviours that never awoke are passed over, so one that was inactive from the start gets no
// OnDisable.
void Scene::DisableObject(GameObject& object) {
    for (size_t i = 0; i < object.m_components.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(object.m_components[i].get());
            b && b->m_awoken && b->Enabled())
            b->OnDisable();
}

// Brings the active flags of a subtree in line with its root, then runs the handlers. Flags are
// settled for the whole subtree first, so a handler sees the final state of its relatives and not
// a half-updated tree.
void Scene::ApplyActivity(GameObject& root) {
    // A handler may change activity and re-enter this method. Each nesting level has its own
    // lists, so the inner call leaves the outer one's alone, and they are reused by later calls.
    if (m_activityDepth == m_activityLists.size()) m_activityLists.emplace_back();
    ActivityLists& lists = m_activityLists[m_activityDepth];
    struct Depth {
        size_t& depth;
        explicit Depth(size_t& d) : depth(++d) {}
        // Lowers the depth on every way out, including the early return below and an exception
        // from a handler.
        ~Depth() { --depth; }
    } depth(m_activityDepth);
    FillSubtree(root, lists.subtree);
    lists.activated.clear();
    lists.deactivated.clear();
    for (GameObject* o : lists.subtree) {
        const GameObject* parent = o->Parent();
        // Parents come first in the list, so the parent's flag is already up to date. If a parent
        // goes inactive, a child with m_activeSelf true turns false as well, while a child that
        // was switched off itself stays false and is skipped.
        const bool now = o->m_activeSelf && (!parent || parent->m_activeInHierarchy);
        if (now == o->m_activeInHierarchy) continue;
        o->m_activeInHierarchy = now;
        (now ? lists.activated : lists.deactivated).emplace_back(o);
        AnnounceChange(*o);
    }
    if (!HandlersRun()) return;
    for (const Ref<GameObject>& o : lists.deactivated)
        if (o) DisableObject(*o);
    // Checked again because a handler that ran earlier in this pass may have deactivated the
    // object.
    for (const Ref<GameObject>& o : lists.activated)
        if (o && o->ActiveInHierarchy()) ActivateObject(*o);
}

// Serves objects whose flags are already right but whose handlers have not run. ApplyActivity acts
// only on flags that change, so it would pass them by.
void Scene::ActivateFresh(GameObject& root) {
    if (!HandlersRun()) return;
    for (const Ref<GameObject>& o : Refs(Subtree(root)))
        if (o && o->ActiveInHierarchy()) ActivateObject(*o);
}

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    // Stored even when no handler can run now; ActivateObject reads it when the object becomes
    // active later.
    m_enabled = enabled;
    Scene& scene = gameObject().GetScene();
    if (!scene.HandlersRun() || !m_awoken || !gameObject().ActiveInHierarchy()) return;
    if (enabled)
        scene.ActivateBehaviour(*this);
    else
        OnDisable();
}

bool Behaviour::IsActiveAndEnabled() const {
    return m_enabled && gameObject().ActiveInHierarchy() && !IsDestroyPending();
}

void Scene::RunPendingStarts() {
    std::vector<Ref<Behaviour>> pending;
    // Swapping empties the queue first, so behaviours queued by a Start wait for the next call and
    // the loop's list stays fixed.
    pending.swap(m_pendingStart);
    for (const Ref<Behaviour>& b : pending) {
        if (!b || b->m_started) continue;
        // The entry is dropped, not kept: ActivateBehaviour queues the behaviour again as long as
        // m_started is false.
        if (!b->IsActiveAndEnabled()) continue; // started when it becomes active and enabled
        b->m_started = true;
        b->Start();
    }
}

// Copies structure only: names, flags, local transforms and components of the same types. Field
// values follow in Clone through `pairs`, since a field may refer to an object further down the
// tree that has no copy yet.
GameObject& Scene::CloneTree(const GameObject& source, GameObject* parent, CloneMap& map,
                             std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject& copy = NewObject(source.Name(), parent);
    copy.m_layer = source.m_layer;
    copy.m_activeSelf = source.m_activeSelf;
    copy.m_activeInHierarchy = source.m_activeSelf && (!parent || parent->m_activeInHierarchy);
    const Transform& st = source.transform();
    copy.transform().SetLocalPosition(st.LocalPosition());
    copy.transform().SetLocalRotation(st.LocalRotation());
    copy.transform().SetLocalScale(st.LocalScale());
    map.Add(source, copy);
    for (const auto& c : source.m_components) {
        if (c->IsDestroyPending()) continue;
        Component* made = copy.AddComponent(c->Type());
        // AddComponent returns nullptr for an abstract class; such a component is left out of the
        // map and the pairs.
        if (!made) continue;
        map.Add(*c, *made);
        pairs.emplace_back(c.get(), made);
    }
    for (Transform* child : st.Children())
        CloneTree(child->gameObject(), &copy, map, pairs);
    return copy;
}

// Works in two passes, first the tree and then the fields, so that `map` is complete when the
// fields are copied. The copy is built as a root and parented afterwards, and handlers wait until
// all of it is in place.
GameObject& Scene::Clone(const GameObject& source, GameObject* parent, bool worldPositionStays) {
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    ++m_building;
    GameObject& copy = CloneTree(source, nullptr, map, pairs);
    for (auto& [from, to] : pairs)
        from->Type().Fields().CloneAll(*from, *to, map);
    // The copy is still a root here, holding the source's local values. With a source at local x 2
    // under an unrotated, unscaled parent at x 10, the copy stands at 2 until this sets it to 12.
    if (worldPositionStays) {
        copy.transform().SetPosition(source.transform().Position());
        copy.transform().SetRotation(source.transform().Rotation());
    }
    if (parent) copy.transform().SetParent(&parent->transform(), worldPositionStays);
    --m_building;
    // The flags were worked out as for a root, so an inactive new parent has to be applied first.
    // ActivateFresh then wakes only what is really active.
    ApplyActivity(copy);
    ActivateFresh(copy);
    return copy;
}

// Marks the whole subtree at once but queues only its top, as DestroyNow walks the subtree again.
// A later Destroy on a marked child returns early.
void Scene::Destroy(GameObject& object) {
    if (object.IsDestroyPending()) return;
    for (GameObject* o : Subtree(object)) {
        o->MarkDestroyPending();
        for (const auto& c : o->m_components)
            c->MarkDestroyPending();
        AnnounceChange(*o);
    }
    m_destroyObjects.emplace_back(&object);
    // An inert scene does not leave the object queued: it may be deleted before this returns, so
    // callers must not use the reference afterwards.
    if (m_kind == Kind::Inert) FlushDestroyed();
}

void Scene::Destroy(Component& component) {
    if (component.IsDestroyPending()) return;
    component.MarkDestroyPending();
    AnnounceChange(component);
    m_destroyComponents.emplace_back(&component);
}

void Scene::Ended(std::span<const ObjectId> ids) const {
    if (m_endHook && !ids.empty()) m_endHook(ids);
}

// Runs the closing handlers of a subtree and reports the ids of its components. Deletion is left
// to FlushDestroyed, so pointers stay valid throughout. OnDisable reaches the whole subtree before
// the first OnDestroy.
void Scene::DestroyNow(GameObject& object) {
    const std::vector<GameObject*> objects = Subtree(object);
    if (HandlersRun()) {
        for (GameObject* o : objects)
            if (o->ActiveInHierarchy()) DisableObject(*o);
        for (GameObject* o : objects)
            for (size_t i = 0; i < o->m_components.size(); ++i)
                if (auto* b = dynamic_cast<Behaviour*>(o->m_components[i].get()); b && b->m_awoken)
                    b->OnDestroy();
    }
    std::vector<ObjectId> ended;
    for (GameObject* o : objects) {
        o->MarkDestroyPending();
        for (const auto& c : o->m_components) {
            // Marked again because a handler above may have added components. An unmarked one
            // would survive Compact and leave a dangling pointer in the registries once its object
            // is deleted.
            c->MarkDestroyPending();
            ended.push_back(c->Id());
        }
    }
    Ended(ended);
    object.transform().DropFromParent();
}

void Scene::DestroyComponentNow(Component& c) {
    GameObject& o = c.gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && b->m_awoken && HandlersRun()) {
        if (b->Enabled() && o.ActiveInHierarchy()) b->OnDisable();
        b->OnDestroy();
    }
    const ObjectId id = c.Id();
    Ended({&id, 1});
    // Tells FlushDestroyed to sweep the component lists of surviving objects; without it the
    // component would stay in its object.
    m_doomedComponents = true;
}

void Scene::FlushDestroyed() {
    bool removed = false;
    if (m_destroyObjects.empty() && m_destroyComponents.empty()) return;
    // Handlers may destroy more while a batch is processed. Each round swaps the queues out and
    // the loop repeats until both stay empty.
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(m_destroyComponents);
        // Components of a doomed object are left to DestroyNow, which would otherwise run their
        // OnDestroy a second time.
        for (const Ref<Component>& c : components)
            if (c && !c->gameObject().IsDestroyPending()) DestroyComponentNow(*c);
        std::vector<Ref<GameObject>> objects;
        objects.swap(m_destroyObjects);
        for (const Ref<GameObject>& o : objects) {
            if (!o) continue;
            DestroyNow(*o);
            removed = true;
        }
        // Components destroyed with their object were waiting in the queue too.
    }
    // Registries drop their entries before the components are deleted.
    for (ComponentRegistry& r : m_registries)
        r.Compact();
    for (ComponentRegistry& r : m_runners)
        r.Compact();
    // The sweep visits each object in the scene, so it runs only when a single component was
    // destroyed. Doomed objects are skipped, as their components go with them below.
    if (m_doomedComponents) {
        for (const auto& o : m_objects)
            if (!o->IsDestroyPending())
                std::erase_if(o->m_components, [](const auto& c) { return c->IsDestroyPending(); });
        m_doomedComponents = false;
    }
    if (removed) {
        std::erase_if(m_objects, [](const auto& p) { return p->IsDestroyPending(); });
        m_objectCount = m_objects.size();
    }
}

void Scene::DestroyNonPersistentNow() {
    // Collected before destroying, because in an inert scene Destroy flushes at once and would
    // change m_objects under the loop.
    std::vector<Ref<GameObject>> roots;
    for (const auto& o : m_objects)
        if (!o->Parent() && !o->Persistent()) roots.emplace_back(o.get());
    for (const Ref<GameObject>& o : roots)
        Destroy(*o);
    FlushDestroyed();
}

void Scene::Clear() {
    // Roots already marked are in the queue from their own Destroy; adding them again would
    // process them twice.
    for (const auto& o : m_objects)
        if (!o->Parent() && !o->IsDestroyPending()) m_destroyObjects.emplace_back(o.get());
    // Marking all queued trees before the flush lets a handler see that the other objects are
    // going too, whichever tree is processed first.
    for (const Ref<GameObject>& o : m_destroyObjects)
        if (o) {
            for (GameObject* s : Subtree(*o)) {
                s->MarkDestroyPending();
                for (const auto& c : s->m_components)
                    c->MarkDestroyPending();
            }
        }
    FlushDestroyed();
    // Takes away what the flush left, such as objects created by handlers during it.
    m_objects.clear();
    m_objectCount = 0;
    m_pendingStart.clear();
}

// Moves ownership only: the objects keep their addresses and ids, so existing handles stay valid.
// Activation waits until all objects have moved, so the first handler already finds the complete
// set here.
void Scene::Adopt(Scene& other) {
    std::vector<GameObject*> roots;
    for (auto& owned : other.m_objects) {
        owned->m_scene = this;
        if (!owned->Parent()) roots.push_back(owned.get());
        for (const auto& c : owned->m_components)
            Register(*c);
        m_objects.push_back(std::move(owned));
    }
    other.m_objects.clear();
    other.m_objectCount = 0;
    m_objectCount = m_objects.size();
    for (const Ref<GameObject>& r : Refs(roots))
        if (r) ActivateFresh(*r);
}

// A linear search in order of addition: among equal names the earliest active object wins, and
// inactive or doomed ones are not found.
GameObject* Scene::FindObject(std::string_view name) const {
    for (const auto& o : m_objects)
        if (o->ActiveInHierarchy() && !o->IsDestroyPending() && o->Name() == name) return o.get();
    return nullptr;
}

} // namespace sl
