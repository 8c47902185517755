// The physics components read their level data through the field registry.

#include "platform/data/JsonDocument.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsTypes.h"

#include "physics/PhysicsFixture.h"

using namespace sl;

namespace {

// Fills an existing component from JSON through the field table of its static type, the one T
// names. Errors thrown while reading pass through to the caller, which the bad enum check below
// relies on.
template <class T>
void Read(T& component, const std::string& json) {
    const JsonDocument doc = JsonDocument::Parse(json, "test.json");
    LoadContext ctx("test.json");
    T::StaticType().Fields().ReadObject(component, doc.Root(), ctx);
}

} // namespace

TEST(PhysicsLevelData, FieldsReadByNameAndTypesRegistered) {
    // Registration comes first because the lookups by name below depend on it.
    RegisterPhysicsTypes();
    for (const char* name : {"Rigidbody2D", "BoxCollider2D", "TilemapCollider2D", "HingeJoint2D"})
        EXPECT_NE(TypeInfo::FindByName(name), nullptr) << name;

    Scene scene(Scene::Kind::Inert);
    GameObject& o = scene.CreateObject("O");
    auto& rb = o.AddComponent<Rigidbody2D>();
    // The 5 is a set of bit flags that must equal freeze x combined with freeze rotation, so
    // renumbering those flags would change what level data means.
    Read(rb,
         R"({"bodyType": "Kinematic", "gravityScale": 0.5, "constraints": 5, "velocity": [3, 4]})");
    EXPECT_EQ(rb.BodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb.GravityScale(), 0.5f);
    EXPECT_EQ(rb.Constraints(), kFreezePositionX | kFreezeRotation);
    EXPECT_EQ(rb.Velocity(), (Vec2{3, 4}));
    // An unknown enum name must raise a LoadError instead of falling back to some body type.
    EXPECT_THROW(Read(rb, R"({"bodyType": "Floating"})"), LoadError);

    auto& box = o.AddComponent<BoxCollider2D>();
    Read(box, R"({"size": [30, 10], "offset": [1, 2], "isTrigger": true, "enabled": false})");
    EXPECT_EQ(box.Size(), (Vec2{30, 10}));
    EXPECT_EQ(box.Offset(), (Vec2{1, 2}));
    EXPECT_TRUE(box.IsTrigger());
    EXPECT_FALSE(box.Enabled());

    auto& map = o.AddComponent<TilemapCollider2D>();
    // Rows are written top first while cell y counts upwards: "#.." is y = 1, so (0, 1) is solid
    // and (1, 1) is empty. One solid cell above three gives the count of 4.
    Read(map, R"({"cellSize": [16, 16], "rows": ["#..", "###"]})");
    EXPECT_TRUE(map.Grid().IsSolid(0, 1));
    EXPECT_FALSE(map.Grid().IsSolid(1, 1));
    EXPECT_EQ(map.Grid().SolidCount(), 4);

    auto& hinge = o.AddComponent<HingeJoint2D>();
    Read(hinge,
         R"({"anchor": [1, 2], "connectedAnchor": [3, 4], "autoConfigureConnectedAnchor": false})");
    EXPECT_EQ(hinge.ConnectedAnchor(), (Vec2{3, 4}));
    EXPECT_FALSE(hinge.AutoConfigureConnectedAnchor());
}
