#pragma once
// Inside the physics module only: the records that tie scene components to Box2D objects, and
// the world's state. Box2D types are only named here, never included.

#include "platform/physics/Collider2D.h"
#include "platform/physics/ConvexMath.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ScenePose.h"
#include "platform/physics/TilemapCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneObserver.h"

#include <memory>
#include <vector>

class b2World;
class b2Body;
class b2Fixture;
class b2Joint;
struct b2MassData;

namespace sl::physics {

inline constexpr float kUnits = PhysicsSettings::kUnitsPerMetre;
/// Query boxes must overlap a collider by more than this (world units) to count.
inline constexpr float kTouchTolerance = 1e-3f;

struct BodyRecord {
    Ref<Rigidbody2D> component;
    ObjectId object;
    b2Body* body = nullptr;
    b2Joint* freeze = nullptr;
    /// The object's pose when last synced; a different pose means the game moved it.
    Pose seen;
    /// The newest transform version up the object's chain when `seen` was taken: while it
    /// stays the same, nothing moved the object and its pose need not be read again.
    uint64_t seenVersion = 0;
    /// Box2D's position (metres) and angle when last written to the object.
    Vec2 written{};
    float writtenAngle = 0;
    bool massDirty = false;  // listed in the world's mass queue
    bool mayMove = false;    // listed in the world's `mayMove`
    uint32_t writeIndex = 0; // its place in the world's write order
    /// The slots of the colliders shaped on this body.
    std::vector<uint32_t> colliders;
};

struct ColliderRecord {
    Ref<Collider2D> component;
    uint64_t serial = 0; // order of joining the world
    int body = -1;       // slot of the owning body; -1: the static ground body
    bool built = false;
    bool trigger = false;
    bool tilemap = false;
    int layer = 0;
    uint32_t shapeVersion = 0;
    /// From the collider's object space to its body's frame (world units), and the revision
    /// of the object's placement it was taken from.
    Affine2 relative;
    uint64_t placeRevision = 0;
    /// A box's outline in its body's frame.
    ConvexPoly localBox;
    std::vector<b2Fixture*> fixtures;
};

/// An object's placement in its owner body's frame. Kept across syncs and reused while the
/// object's transform, the placement of its parent and the set of bodies stay the same, so an
/// unchanged hierarchy costs no matrix work.
struct PlaceEntry {
    uint64_t stamp = 0; // the sync that last checked it
    ObjectId object;
    int body = -1;
    Affine2 relative;
    uint64_t revision = 0;       // a new number whenever `relative` or `body` is worked out anew
    uint64_t version = 0;        // the object's transform version it was worked out from
    uint64_t parentRevision = 0; // the parent's revision it was worked out from
    uint64_t bodiesEpoch = 0;    // bodies added or released since make it stale
};

struct JointRecord {
    Ref<HingeJoint2D> component;
    b2Joint* joint = nullptr;
    uint32_t version = 0;
    PhysicsHandle bodyA, bodyB; // the bodies it was built between (bodyB empty: the world)
};

/// Records in reusable slots; a handle's generation tells a reused slot from its old owner.
template <class T>
class SlotTable {
public:
    uint32_t Add(T item) {
        uint32_t slot;
        if (!m_free.empty()) {
            slot = m_free.back();
            m_free.pop_back();
        } else {
            slot = static_cast<uint32_t>(m_items.size());
            m_items.emplace_back();
            m_generation.push_back(0);
            m_used.push_back(false);
        }
        m_items[slot] = std::move(item);
        m_used[slot] = true;
        ++m_generation[slot];
        return slot;
    }
    void Remove(uint32_t slot) {
        m_items[slot] = T{};
        m_used[slot] = false;
        m_free.push_back(slot);
    }
    T* Get(uint32_t slot, uint32_t generation) {
        if (slot >= m_items.size() || !m_used[slot] || m_generation[slot] != generation)
            return nullptr;
        return &m_items[slot];
    }
    uint32_t Generation(uint32_t slot) const { return m_generation[slot]; }
    bool Used(uint32_t slot) const { return m_used[slot]; }
    T& operator[](uint32_t slot) { return m_items[slot]; }
    uint32_t Size() const { return static_cast<uint32_t>(m_items.size()); }

private:
    std::vector<T> m_items;
    std::vector<uint32_t> m_generation;
    std::vector<bool> m_used;
    std::vector<uint32_t> m_free;
};

/// A trigger contact to deliver: enter on its first frame, stay afterwards.
struct TriggerEvent {
    Ref<Collider2D> a, b;
    bool enter;
};

struct TriggerPair {
    uint64_t first = 0, second = 0; // serials, first < second: the pair's identity
    uint32_t firstSlot = 0, secondSlot = 0;
    bool operator==(const TriggerPair& o) const { return first == o.first && second == o.second; }
    bool operator<(const TriggerPair& o) const {
        return first != o.first ? first < o.first : second < o.second;
    }
};

class TriggerContacts;

/// A tile map's outlines in its body's frame (world units), solid on the left of each loop.
std::vector<std::vector<Vec2>> TileLoops(const TilemapCollider2D& map, const Affine2& relative);

/// Wakes the bodies a new shape concerns (Box2D would leave them asleep).
void WakeAfterAdding(b2Fixture& fixture);

} // namespace sl::physics

namespace sl {

// The world follows the scene through its announcements: a component that joined or changed,
// an object whose activity or layer changed, a watched transform that moved. Each sync looks
// only at what they named, in the order the components joined the scene, so a world standing
// still costs nothing to sync and the Box2D calls come in the same order as from a full walk.
struct PhysicsWorld::Impl final : SceneObserver {
    Impl(PhysicsWorld& owner, uint32_t id);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    PhysicsWorld& owner;
    Scene& scene;
    const PhysicsSettings& settings;
    uint32_t id;
    std::unique_ptr<b2World> world;
    b2Body* ground = nullptr; // static colliders
    /// The world-fixed end of joints, made on first use. It has no fixtures: a joint keeps the
    /// bodies it joins from colliding, and static ground must stay solid for them.
    b2Body* Anchor();
    b2Body* anchor = nullptr;
    physics::SlotTable<physics::BodyRecord> bodies;
    physics::SlotTable<physics::ColliderRecord> colliders;
    physics::SlotTable<physics::JointRecord> joints;
    std::vector<uint32_t> bodyOfObject;          // by object index: body slot + 1
    std::vector<physics::PlaceEntry> placeCache; // by object index
    uint64_t syncStamp = 0;
    uint64_t placeRevision = 0;
    uint64_t bodiesEpoch = 0; // counts bodies added and released
    /// The colliders' placements account for every transform change up to this version and
    /// for the bodies as of `placedBodiesEpoch`.
    uint64_t placedThrough = 0;
    uint64_t placedBodiesEpoch = 0;
    std::vector<uint32_t> writeOrder; // body slots, parents before children
    bool writeOrderDirty = false;
    /// The bodies the next step may move: those awake after the last write-back and those
    /// touched since. `movesUnknown` has the next write-back look at every body instead.
    std::vector<uint32_t> mayMove;
    bool movesUnknown = true;
    std::vector<uint32_t> nestedWritten; // WriteBack's
    uint64_t nextSerial = 1;
    std::vector<physics::TriggerPair> touching, touchingNext;
    std::unique_ptr<physics::TriggerContacts> triggerContacts;
    // Kept between frames so that trigger events and casts allocate nothing in steady play.
    std::vector<physics::TriggerEvent> triggerEvents;
    std::vector<uint32_t> castSlots;
    std::vector<uint32_t> massSlots; // a body's collider slots while its mass is summed
    bool timeBox2D = false;          // PhysicsWorld::TimeBox2DSteps
    double box2dStepMicros = 0;      // the latest b2World::Step, while timed
    bool debugQueries = false;
    std::vector<physics::ConvexPoly> debugShapes;

    PhysicsHandle HandleOf(uint32_t slot, uint32_t generation) const {
        return {id, slot, generation};
    }
    // Inline: the syncs look these up for every component at every step.
    physics::BodyRecord* Body(const PhysicsHandle& h) {
        return h.world == id ? bodies.Get(h.slot, h.generation) : nullptr;
    }
    physics::ColliderRecord* Collider(const PhysicsHandle& h) {
        return h.world == id ? colliders.Get(h.slot, h.generation) : nullptr;
    }
    physics::JointRecord* Joint(const PhysicsHandle& h) {
        return h.world == id ? joints.Get(h.slot, h.generation) : nullptr;
    }
    /// The slot of the live body on exactly this object, or -1.
    int BodyOf(const GameObject& object) {
        const ObjectId oid = object.Id();
        if (oid.index >= bodyOfObject.size() || bodyOfObject[oid.index] == 0) return -1;
        const uint32_t slot = bodyOfObject[oid.index] - 1;
        return bodies.Used(slot) && bodies[slot].object == oid ? static_cast<int>(slot) : -1;
    }

    void Sync();
    void Step(float dt);

    // Following the scene (WorldChanges.cpp).
    void ComponentAdded(Component& component) override;
    void ComponentChanged(Component& component) override;
    void ObjectChanged(GameObject& object) override;
    void ObjectMoved(GameObject& object) override;
    /// Has the world look at a body or collider again at the next sync.
    void Queue(Component& component);
    /// The same for every body and collider on objects at and below `root` that are watched.
    void QueueSubtree(const GameObject& root);
    /// The same for the bodies on objects below `root`, which its body's move moved.
    void QueueNestedBodies(const GameObject& root);
    template <class Visit>
    void WalkWatched(const GameObject& root, Visit&& visit);
    /// The queued bodies or colliders of this world (or of none yet), in joining order.
    void TakeQueued(std::vector<ObjectId>& queue, std::vector<Component*>& out);
    void QueueMoved();
    void MarkMass(uint32_t bodySlot);
    void BindCollider(uint32_t colliderSlot, int bodySlot);
    std::vector<ObjectId> queuedId;           // by object index: the id queued there, if any
    std::vector<ObjectId> movedObjects;       // watched subtrees that moved since the last sync
    std::vector<ObjectId> writtenMoves;       // bodies' objects the write-back moved since
    bool writingBack = false;                 // moves announced now are the write-back's
    std::vector<ObjectId> queuedBodies;       // Rigidbody2D components to look at
    std::vector<ObjectId> queuedColliders;    // Collider2D components to look at
    std::vector<Component*> taken;            // the queue being worked through
    std::vector<uint32_t> massQueue;          // bodies whose mass is to be worked out again
    std::vector<const GameObject*> walkStack; // WalkWatched's

    // Bodies (WorldBodies.cpp).
    void SyncBodies();
    void SyncBody(Rigidbody2D& rb);
    void CreateBody(Rigidbody2D& rb);
    void SyncBodyPose(physics::BodyRecord& rec, Rigidbody2D& rb);
    void ReleaseBody(PhysicsHandle h);
    void RebuildFreeze(physics::BodyRecord& rec, const Rigidbody2D& rb);
    void ApplyMass(physics::BodyRecord& rec, const Rigidbody2D& rb);
    b2MassData AuthoredMass(const physics::BodyRecord& rec);
    void SetBodyType(physics::BodyRecord& rec, const Rigidbody2D& rb);
    void UpdateMasses();

    // Writing back (WorldWriteBack.cpp).
    void WriteBack(float dt);
    /// The body may move at the next step (the game touched it: moved, woke, pushed it).
    void MayMove(uint32_t bodySlot);
    /// Shapes, joints or bodies came or went, which wakes bodies Box2D chooses: the next
    /// write-back looks at every body.
    void MovesUnknown() { movesUnknown = true; }
    void TakeMoved(float dt);
    void WriteBody(uint32_t slot);

    // Colliders (WorldColliders.cpp).
    void SyncColliders();
    void SyncCollider(Collider2D& c, bool placed);
    void ReleaseCollider(PhysicsHandle h);
    void DestroyFixtures(physics::ColliderRecord& rec);

    // Hinges (WorldJoints.cpp).
    bool hingesChanged = true;      // a hinge joined or was announced since the last look
    uint64_t hingesBodiesEpoch = 0; // the bodies as of that look
    void SyncJoints();
    void ReleaseJoint(PhysicsHandle h);
    void DestroyJointsOn(uint32_t bodySlot);

    // Triggers (WorldTriggers.cpp).
    void UpdateTriggers();

    // Queries (WorldQueries.cpp).
    Hit2D Cast(const physics::ConvexPoly& box, Vec2 delta, int layerMask);
};

} // namespace sl
