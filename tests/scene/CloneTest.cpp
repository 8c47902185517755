/*
 * Clones a small template tree from an inert scene into a live one and checks the copy's values,
 * references, placement and handlers. Each test builds its own tree, clones the root and inspects
 * the returned object. References are followed through the probes' fields, and handler order is
 * read from a log opened just before the clone.
 */
#include "support/Probe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace sl;
using sl::test::Probe;
using sl::test::ProbeLog;
using testing::ElementsAre;

namespace {

// A template: Root (Probe -> Child, peer Child's probe) with Child (Probe -> Outside).
struct TemplateTree {
    // The scenes come before the references because members are initialised in declaration order,
    // and each reference is bound to an object made by one of these scenes.
    Scene templates{Scene::Kind::Inert};
    Scene scene;
    GameObject& outside = scene.CreateObject("Outside");
    GameObject& root = templates.CreateObject("Root");
    GameObject& child = templates.CreateObject("Child", &root);

    TemplateTree() {
        root.SetLayer(9);
        root.transform().SetLocalPosition({5, 1, 0});
        // Local to Root, so the child's world position is (5, 1, 0) + (0, 2, 0) = (5, 3, 0), which
        // the copy must reproduce.
        child.transform().SetLocalPosition({0, 2, 0});
        Probe& rootProbe = root.AddComponent<Probe>();
        Probe& childProbe = child.AddComponent<Probe>();
        rootProbe.m_count = 7;
        rootProbe.m_target = &child;
        rootProbe.m_peer = &childProbe;
        childProbe.m_target = &outside;
    }
};

} // namespace

TEST(Clone, CopiesTheTreeAndRemapsInnerReferences) {
    TemplateTree t;
    GameObject& copy = t.scene.Clone(t.root);
    GameObject& copyChild = copy.transform().GetChild(0)->gameObject();
    const Probe& p = *copy.GetComponent<Probe>();

    EXPECT_EQ(copy.Name(), "Root");
    EXPECT_EQ(copy.Layer(), 9);
    EXPECT_EQ(copyChild.transform().Position(), Vec3(5, 3, 0));
    EXPECT_EQ(p.m_count, 7);
    EXPECT_EQ(p.m_target.Get(), &copyChild) << "a reference into the tree follows the copy";
    EXPECT_EQ(p.m_peer.Get(), copyChild.GetComponent<Probe>());
    EXPECT_EQ(copyChild.GetComponent<Probe>()->m_target.Get(), &t.outside)
        << "a reference out of the tree stays";
    EXPECT_EQ(t.templates.ObjectCount(), 2u) << "the template is untouched";
}

TEST(Clone, RunsCreationHandlersBeforeReturning) {
    TemplateTree t;
    ProbeLog log;
    t.scene.Clone(t.root);
    // No pending starts were run, so Start is absent. Root's handlers both finish before Child's
    // begin.
    EXPECT_THAT(log.Take(),
                ElementsAre("Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable"));
}

TEST(Clone, PlacesUnderAParentKeepingOrNotTheWorldPlacement) {
    TemplateTree t;
    GameObject& holder = t.scene.CreateObject("Holder");
    holder.transform().SetLocalPosition({10, 0, 0});
    // With true the world position (5, 1, 0) is kept. With false the local one is kept, so the
    // holder's offset adds up: 10 + 5 = 15.
    EXPECT_EQ(t.scene.Clone(t.root, &holder, true).transform().Position(), Vec3(5, 1, 0));
    EXPECT_EQ(t.scene.Clone(t.root, &holder, false).transform().Position(), Vec3(15, 1, 0));
}

TEST(Clone, AnInactiveTemplateClonesInactiveAndSilent) {
    TemplateTree t;
    t.root.SetActive(false);
    ProbeLog log;
    GameObject& copy = t.scene.Clone(t.root);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_TRUE(log.Take().empty());
    copy.SetActive(true);
    // Awake was put off by the inactive clone, not lost: it runs at the first activation.
    EXPECT_EQ(log.Take().front(), "Root.Awake");
}
