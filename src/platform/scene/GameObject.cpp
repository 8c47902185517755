/*
 * Keeps an object's components and answers lookups and messages over them and over the tree. The
 * tree itself lives in the transforms, which parent and child walks go through. Changes of
 * activity, layer and component list are passed on to the scene, which applies their effects.
 * Lookups return plain pointers that the object still owns.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Scene.h"

namespace sl {

GameObject::GameObject(Scene& scene, std::string name) : m_scene(&scene), m_name(std::move(name)) {}

GameObject* GameObject::Parent() const {
    return m_transform.Parent() ? &m_transform.Parent()->gameObject() : nullptr;
}

bool GameObject::IsLive() const {
    // The answer belongs to the scene, so it is the same for all objects in it.
    return m_scene->HandlersRun();
}

void GameObject::SetLayer(int layer) {
    // The layer is masked to 0..31 before comparing, so 33 counts as 1, and setting an equal layer
    // announces nothing.
    if (m_layer == (layer & 31)) return;
    m_layer = layer & 31;
    m_scene->AnnounceChange(*this);
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::MarkPersistent() {
    // Detached first, so the object is a root when it is marked.
    if (Parent()) m_transform.SetParent(nullptr, true);
    m_persistent = true;
}

void GameObject::OnParentChanged() {
    // Activity is brought up to date before the handlers run, so they see the state under the new
    // parent.
    RefreshActiveInHierarchy();
    // The whole subtree is collected before any handler is called, since a handler may change the
    // tree or destroy components; the Ref test below skips those that are gone.
    std::vector<Ref<Component>> touched;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->m_components)
            touched.emplace_back(c.get());
        for (Transform* child : o->m_transform.Children())
            stack.push_back(&child->gameObject());
    }
    for (const Ref<Component>& c : touched)
        if (c) c->OnHierarchyChanged();
}

void GameObject::RefreshActiveInHierarchy() {
    m_scene->ApplyActivity(*this);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    std::unique_ptr<Component> owned = type.Create();
    if (!owned) return nullptr;
    Component* c = owned.get();
    Attach(std::move(owned));
    return c;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // The back pointer is set before the scene hears of the component, so gameObject() already
    // works there. The reference `c` outlives the move because only the owning pointer moves.
    component->m_gameObject = this;
    Component& c = *component;
    m_components.push_back(std::move(component));
    m_scene->OnAttached(c);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    // IsA also accepts subclasses; with several matches the one attached first wins.
    for (const auto& c : m_components)
        if (c->Type().IsA(type)) return c.get();
    return nullptr;
}

Component* GameObject::FindInChildren(const TypeInfo& type, bool includeInactive) const {
    // An inactive object hides its whole branch. The search is depth first, starting with this
    // object's own components.
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (Component* c = GetComponent(type)) return c;
    for (Transform* child : m_transform.Children())
        if (Component* c = child->gameObject().FindInChildren(type, includeInactive)) return c;
    return nullptr;
}

Component* GameObject::FindInParents(const TypeInfo& type) const {
    // Starts at this object and ignores whether the objects are active.
    for (const GameObject* o = this; o; o = o->Parent())
        if (Component* c = o->GetComponent(type)) return c;
    return nullptr;
}

bool GameObject::SendMessage(std::string_view name, const MsgArg& arg) {
    if (!m_activeInHierarchy) return false;
    bool delivered = false;
    const Ref<GameObject> self(this);
    // Handlers may add components; walk by index and stop if this object goes away.
    for (size_t i = 0; i < m_components.size() && self; ++i) {
        Component& c = *m_components[i];
        if (c.IsDestroyPending()) continue;
        if (const MessageHandler* h = c.Type().FindMessage(name)) {
            const Scene::MessageObserver& observer = m_scene->GetMessageObserver();
            // The observer is told once per call, before the first handler runs, and not at all
            // when no component handles the message.
            if (!delivered && observer) observer(*this, name, arg);
            delivered = true;
            h->call(c, arg);
        }
    }
    return delivered;
}

bool GameObject::SendMessageUpwards(std::string_view name, const MsgArg& arg) {
    bool delivered = false;
    for (Ref<GameObject> o(this); o; o = Ref<GameObject>(o->Parent()))
        delivered |= o->SendMessage(name, arg);
    return delivered;
}

} // namespace sl
