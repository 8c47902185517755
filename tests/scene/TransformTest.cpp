/*
 * Pins how a Transform combines its local values with its parent's, and what changing the parent
 * does to them. World positions are worked out through parent scale, rotation and offset, and
 * setting a world position runs the same steps backwards. Reparenting either keeps the world
 * placement or the local values, refuses cycles and passes on inactivity. The last test covers the
 * version numbers, which are drawn from one count shared by all transforms.
 */
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include "support/Near.h"

using namespace sl;
using sl::test::ExpectNear;

TEST(Transform, WorldFollowsParentsRotationAndScale) {
    Scene scene;
    GameObject& parent = scene.CreateObject("P");
    parent.transform().SetLocalPosition({10, 0, 1});
    parent.transform().SetLocalRotation(90);
    parent.transform().SetLocalScale({2, 2, 1});
    GameObject& child = scene.CreateObject("C", &parent);
    child.transform().SetLocalPosition({1, 0, 0});

    // Scale comes first, then rotation, then offset: (1, 0) doubles to (2, 0), turns to (0, 2) and
    // lands on (10, 2); z is 0 + 1.
    ExpectNear(child.transform().Position(), {10, 2, 1}, 1e-4f, 1e-4f);
    EXPECT_FLOAT_EQ(child.transform().Rotation(), 90);
    ExpectNear(child.transform().InverseTransformPoint({10, 2, 1}), {0, 0, 0}, 1e-4f, 1e-4f);
    child.transform().SetPosition({8, 0, 1});
    // The way back: (8, 0) less the parent's (10, 0) is (-2, 0), turned by -90 degrees gives (0,
    // 2), and halved gives (0, 1).
    ExpectNear(child.transform().LocalPosition(), {0, 1, 0}, 1e-4f, 1e-4f);
}

TEST(Transform, MirroredParentMirrorsChildren) {
    Scene scene;
    GameObject& parent = scene.CreateObject("P");
    parent.transform().SetLocalScale({-1, 1, 1});
    GameObject& child = scene.CreateObject("C", &parent);
    child.transform().SetLocalPosition({3, 1, 0});
    ExpectNear(child.transform().Position(), {-3, 1, 0}, 1e-4f, 1e-4f);
    // The sign survives in the world scale, so a mirrored parent can be told from an unmirrored
    // one.
    EXPECT_FLOAT_EQ(child.transform().LossyScale().x, -1);
}

TEST(Transform, ReparentingKeepsWorldPlacementOrLocalValues) {
    Scene scene;
    GameObject& a = scene.CreateObject("A");
    a.transform().SetLocalPosition({5, 5, 0});
    GameObject& b = scene.CreateObject("B");
    b.transform().SetLocalPosition({1, 2, 0});

    b.transform().SetParent(&a.transform(), true);
    ExpectNear(b.transform().Position(), {1, 2, 0}, 1e-4f, 1e-4f);
    // Keeping the world position means a new local one: (1, 2) - (5, 5) = (-4, -3).
    ExpectNear(b.transform().LocalPosition(), {-4, -3, 0}, 1e-4f, 1e-4f);
    // With false the local values stay instead, so without a parent (-4, -3) becomes the world
    // position.
    b.transform().SetParent(nullptr, false);
    ExpectNear(b.transform().Position(), {-4, -3, 0}, 1e-4f, 1e-4f);
}

TEST(Transform, RefusesToBecomeItsOwnAncestor) {
    Scene scene;
    GameObject& a = scene.CreateObject("A");
    GameObject& b = scene.CreateObject("B", &a);
    // B is already a child of A, so this would close a loop; the call leaves both parents as they
    // were.
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
}

TEST(Transform, ReparentingUnderAnInactiveObjectDeactivates) {
    Scene scene;
    GameObject& off = scene.CreateObject("Off");
    off.SetActive(false);
    GameObject& o = scene.CreateObject("O");
    o.transform().SetParent(&off.transform());
    // The object's own flag stays set; only the state inherited from the parent turns it off.
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_FALSE(o.ActiveInHierarchy());
}

TEST(Transform, VersionGrowsWithEveryChangeAndOnlyThen) {
    Scene scene;
    GameObject& a = scene.CreateObject("A");
    GameObject& b = scene.CreateObject("B");
    Transform& t = b.transform();
    struct Case {
        const char* what;
        void (*change)(Transform& t, Transform& other);
        bool changes;
    };
    // The cases run in order on the same two transforms, so order matters: "same parent again"
    // relies on the case before it, and clearing the parent relies on one being set. Each setter
    // is given a value that differs from the one in force.
    const Case cases[] = {
        {"local position",
         [](Transform& x, Transform&) {
             x.SetLocalPosition({1, 2, 3});
         },
         true},
        {"local rotation", [](Transform& x, Transform&) { x.SetLocalRotation(30); }, true},
        {"local scale",
         [](Transform& x, Transform&) {
             x.SetLocalScale({2, 2, 1});
         },
         true},
        {"world position",
         [](Transform& x, Transform&) {
             x.SetPosition({4, 5, 0});
         },
         true},
        {"world rotation", [](Transform& x, Transform&) { x.SetRotation(10); }, true},
        {"parent set", [](Transform& x, Transform& o) { x.SetParent(&o, false); }, true},
        {"same parent again", [](Transform& x, Transform& o) { x.SetParent(&o); }, false},
        {"parent cleared, world kept", [](Transform& x, Transform&) { x.SetParent(nullptr); },
         true},
        {"reads",
         [](Transform& x, Transform&) {
             (void)x.Position();
             (void)x.LossyScale();
         },
         false},
        {"the other transform moved",
         [](Transform&, Transform& o) {
             o.SetLocalPosition({9, 9, 0});
         },
         false},
    };
    for (const Case& c : cases) {
        const uint64_t before = t.Version();
        // Taken before the change, since the new version must exceed the latest of any transform,
        // not just this one's own.
        const uint64_t latestBefore = Transform::LatestVersion();
        c.change(t, a.transform());
        if (c.changes) {
            EXPECT_GT(t.Version(), latestBefore) << c.what << ": newer than any before";
            EXPECT_EQ(t.Version(), Transform::LatestVersion()) << c.what;
        } else {
            EXPECT_EQ(t.Version(), before) << c.what;
        }
    }
    // Children keep their own versions when a parent changes.
    GameObject& child = scene.CreateObject("C", &b);
    const uint64_t childVersion = child.transform().Version();
    t.SetLocalPosition({0, 0, 0});
    // A child's version alone does not tell whether its world placement is current; whoever caches
    // that must look at the ancestors' versions too.
    EXPECT_EQ(child.transform().Version(), childVersion);
    // The shared count makes versions of different transforms comparable: the parent's later
    // change outranks the child's earlier one.
    EXPECT_GT(t.Version(), childVersion);
}
