#pragma once
// Placement of a scene object: local position (x, y, z), rotation about z in degrees and scale,
// relative to its parent; world values are derived through the parents.

#include "platform/math/Vec.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace sl {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner), m_version(NextVersion()) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return m_owner; }

    Vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 p) {
        m_localPosition = p;
        Touch();
    }
    float LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(float degrees) {
        m_localRotation = degrees;
        Touch();
    }
    Vec3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vec3 s) {
        m_localScale = s;
        Touch();
    }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    /// The product of the scales up to the root.
    Vec3 LossyScale() const;

    /// From this object's local space to world space, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec2 TransformVector(Vec2 local) const;

    Transform* Parent() const { return m_parent; }
    /// Moves under `parent` (nullptr: to the root). With `worldPositionStays` the object keeps
    /// its world placement; otherwise it keeps its local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return m_children; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const { return m_children.at(static_cast<size_t>(index)); }
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;
    /// The first descendant (depth first) with this name, or nullptr.
    Transform* FindChild(std::string_view name) const;

    /// Grows whenever a setter runs on this transform or SetParent moves it (its world placement
    /// also depends on its parents' versions). Versions come from one counter for all
    /// transforms, so a change anywhere gets a larger number than every earlier one: a
    /// transform whose version is at most a number noted earlier has not changed since. Scenes
    /// are used from one thread.
    uint64_t Version() const { return m_version; }
    /// The newest version of any transform: while it stays the same, no transform changed.
    static uint64_t LatestVersion() { return s_lastVersion; }

    /// Marks this transform as one whose moves the scene's observers are told of: a change to
    /// it or to any transform above it is announced (`SceneObserver::ObjectMoved`). The mark
    /// stays for the object's lifetime.
    void Watch();
    /// How many watched transforms this one and those below it hold (0: a move here concerns
    /// no observer).
    uint32_t WatchedBelow() const { return m_watched; }
    /// Leaves the parent's children for good, as the object is destroyed (the parent link
    /// stays readable until the object goes).
    void DropFromParent();

private:
    static uint64_t NextVersion() { return ++s_lastVersion; }
    void Touch() {
        m_version = NextVersion();
        if (m_watched != 0) AnnounceMove();
    }
    void AnnounceMove();
    void AddWatchedAbove(int64_t count);
    inline static uint64_t s_lastVersion = 0;

    GameObject& m_owner;
    Vec3 m_localPosition{};
    float m_localRotation = 0;
    Vec3 m_localScale{1, 1, 1};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    uint64_t m_version;
    uint32_t m_watched = 0;
    bool m_watchedSelf = false;
};

} // namespace sl
