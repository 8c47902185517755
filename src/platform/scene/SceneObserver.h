#pragma once
// Told of the changes to a live scene that a module keeping its own copy of part of the scene
// needs (the physics world), so that it looks again only at what changed. Calls come as the
// changes happen, from inside the scene's own code: an observer notes them and does its work
// later, touching no object from inside the call.

namespace sl {

class Component;
class GameObject;

class SceneObserver {
public:
    /// A component joined the live scene (its registries).
    virtual void ComponentAdded(Component& /*component*/) {}
    /// A component's settings changed (those that announce it), or its destruction was asked.
    virtual void ComponentChanged(Component& /*component*/) {}
    /// The object's activity in the hierarchy or its layer changed, or its destruction was asked.
    virtual void ObjectChanged(GameObject& /*object*/) {}
    /// The object's transform changed or moved to another parent, and it or an object below it
    /// is watched (`Transform::Watch`): everything below it may have moved.
    virtual void ObjectMoved(GameObject& /*object*/) {}

protected:
    ~SceneObserver() = default;
};

} // namespace sl
