/*
 * Checks which handlers run, in what order and how often, as objects are created, switched,
 * started and destroyed. Probes write each handler call to a shared log, and Take empties it, so
 * every expectation covers just the calls since the last Take. Awake and OnEnable come straight
 * from creation or activation, while Start waits for RunPendingStarts and destruction handlers
 * wait for FlushDestroyed.
 */
#include "support/Probe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace sl;
using sl::test::Probe;
using sl::test::ProbeLog;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(Lifecycle, AwakeAndEnableAtCreationStartWhenAsked) {
    ProbeLog log;
    Scene scene;
    scene.CreateObject("A").AddComponent<Probe>();
    EXPECT_THAT(log.Take(), ElementsAre("A.Awake", "A.OnEnable"));
    scene.RunPendingStarts();
    // The second run must add nothing: a component starts once.
    scene.RunPendingStarts();
    EXPECT_THAT(log.Take(), ElementsAre("A.Start"));
}

TEST(Lifecycle, InactiveObjectAwakesWhenActivated) {
    ProbeLog log;
    Scene scene;
    GameObject& parent = scene.CreateObject("P");
    parent.SetActive(false);
    // The child's own switch stays on, but it is inactive through its parent, which is enough to
    // hold back Awake, OnEnable and Start.
    GameObject& child = scene.CreateObject("C", &parent);
    child.AddComponent<Probe>();
    scene.RunPendingStarts();
    EXPECT_THAT(log.Take(), IsEmpty());
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    EXPECT_THAT(log.Take(), ElementsAre("C.Awake", "C.OnEnable"));
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_THAT(log.Take(), ElementsAre("C.OnDisable", "C.OnEnable")) << "Awake runs once";
}

// Switches another object off and on again from its OnEnable, as a handler may.
class Toggler : public Behaviour {
    SL_COMPONENT(Toggler, Behaviour)
public:
    Ref<GameObject> other;
    void OnEnable() override {
        // The handle may be empty, as it is between adding the component and setting the field.
        if (GameObject* o = other.Get()) {
            o->SetActive(false);
            o->SetActive(true);
        }
    }
};

// A change of activity made by a handler inside another runs its own handlers and leaves the
// outer change's list whole: the objects after the handler's are still enabled.
TEST(Lifecycle, AHandlerChangingActivityInsideAnotherChangeLeavesItWhole) {
    ProbeLog log;
    Scene scene;
    GameObject& root = scene.CreateObject("R");
    root.SetActive(false);
    GameObject& a = scene.CreateObject("A", &root);
    a.AddComponent<Probe>();
    GameObject& other = scene.CreateObject("O");
    other.AddComponent<Probe>();
    // The inner change covers seven objects, O and these six, against five in the outer one: R, A,
    // B, C and D. If both used one list, the inner change would overwrite entries that the outer
    // one has yet to visit.
    for (int i = 0; i < 6; ++i) // more objects in the inner change than in the outer
        scene.CreateObject("O" + std::to_string(i), &other);
    GameObject& b = scene.CreateObject("B", &root);
    // The field can be set after the component is added because R is inactive, so OnEnable has not
    // run yet.
    b.AddComponent<Toggler>().other = &other;
    for (const char* name : {"C", "D"})
        scene.CreateObject(name, &root).AddComponent<Probe>();
    // Drops the lines O logged when its probe was created.
    log.Take();
    root.SetActive(true);
    // B has no probe and logs nothing itself. O's pair, falling between A and C, marks the moment
    // B's handler ran.
    EXPECT_THAT(log.Take(), ElementsAre("A.Awake", "A.OnEnable", "O.OnDisable", "O.OnEnable",
                                        "C.Awake", "C.OnEnable", "D.Awake", "D.OnEnable"));
}

TEST(Lifecycle, DisablingAComponentCallsItsHandlers) {
    ProbeLog log;
    Scene scene;
    Probe& p = scene.CreateObject("A").AddComponent<Probe>();
    log.Take();
    p.SetEnabled(false);
    // Disabling twice must not call OnDisable twice.
    p.SetEnabled(false);
    p.SetEnabled(true);
    EXPECT_THAT(log.Take(), ElementsAre("A.OnDisable", "A.OnEnable"));
}

TEST(Lifecycle, StartWaitsUntilActiveAndEnabled) {
    ProbeLog log;
    Scene scene;
    Probe& p = scene.CreateObject("A").AddComponent<Probe>();
    p.SetEnabled(false);
    log.Take();
    scene.RunPendingStarts();
    EXPECT_THAT(log.Take(), IsEmpty());
    // The start was kept pending while the component was disabled, so the next run picks it up
    // after OnEnable.
    p.SetEnabled(true);
    scene.RunPendingStarts();
    EXPECT_THAT(log.Take(), ElementsAre("A.OnEnable", "A.Start"));
}

TEST(Lifecycle, DestructionRunsDisableThenDestroyAtTheEndOfTheFrame) {
    ProbeLog log;
    Scene scene;
    GameObject& parent = scene.CreateObject("P");
    parent.AddComponent<Probe>();
    scene.CreateObject("C", &parent).AddComponent<Probe>();
    log.Take();
    scene.Destroy(parent);
    EXPECT_THAT(log.Take(), IsEmpty());
    scene.FlushDestroyed();
    // Both objects are disabled before either is destroyed, so during OnDestroy no probe in the
    // tree is still enabled. The parent comes first in each pass.
    EXPECT_THAT(log.Take(),
                ElementsAre("P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"));
}

TEST(Lifecycle, InertSceneRunsNoHandlers) {
    ProbeLog log;
    Scene templates(Scene::Kind::Inert);
    GameObject& t = templates.CreateObject("T");
    t.AddComponent<Probe>();
    templates.Destroy(t);
    EXPECT_THAT(log.Take(), IsEmpty());
    EXPECT_EQ(templates.ObjectCount(), 0u) << "an inert scene destroys at once";
}

TEST(Lifecycle, PersistentObjectsSurviveAnUnload) {
    ProbeLog log;
    Scene scene;
    GameObject& keep = scene.CreateObject("Keep");
    GameObject& child = scene.CreateObject("Child", &keep);
    // Marked on the parent alone; Child has to survive through it.
    keep.MarkPersistent();
    // Level is not persistent and will go, so Nested must be detached from it to survive.
    GameObject& nested = scene.CreateObject("Nested", &scene.CreateObject("Level"));
    nested.transform().SetLocalPosition({1, 2, 0});
    nested.MarkPersistent();
    scene.CreateObject("Gone");

    scene.DestroyNonPersistentNow();
    std::vector<std::string> names;
    for (const auto& o : scene.Objects())
        names.push_back(o->Name());
    EXPECT_THAT(names, ElementsAre("Keep", "Child", "Nested"));
    EXPECT_EQ(child.Parent(), &keep);
    EXPECT_EQ(nested.Parent(), nullptr) << "a persistent child moves to the root";
    // Level sits at its default placement, so Nested's world position is the same (1, 2, 0) before
    // and after the move to the root.
    EXPECT_EQ(nested.transform().Position(), Vec3(1, 2, 0));
}
