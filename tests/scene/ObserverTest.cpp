// A scene tells its observers of moves only where they concern a watched transform, and of
// activity, layer and destruction changes as they happen.

#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace sl;

namespace {

struct Recorder final : SceneObserver {
    std::vector<std::string> seen;
    void ComponentAdded(Component& c) override { seen.push_back("added " + c.Name()); }
    void ComponentChanged(Component& c) override { seen.push_back("changed " + c.Name()); }
    void ObjectChanged(GameObject& o) override { seen.push_back("object " + o.Name()); }
    void ObjectMoved(GameObject& o) override { seen.push_back("moved " + o.Name()); }
    std::vector<std::string> Take() { return std::exchange(seen, {}); }
};

struct Plain final : Behaviour {};

using Seen = std::vector<std::string>;

} // namespace

TEST(SceneObserver, MovesAreAnnouncedOnlyAtAndAboveWatchedTransforms) {
    Scene scene;
    Recorder rec;
    scene.AddObserver(rec);
    GameObject& root = scene.CreateObject("Root");
    GameObject& mid = scene.CreateObject("Mid", &root);
    GameObject& leaf = scene.CreateObject("Leaf", &mid);
    GameObject& other = scene.CreateObject("Other");
    leaf.transform().Watch();
    leaf.transform().Watch(); // a second mark changes nothing
    EXPECT_EQ(root.transform().WatchedBelow(), 1u);

    root.transform().SetLocalRotation(10);
    leaf.transform().SetLocalPosition({1, 0, 0});
    other.transform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(rec.Take(), (Seen{"moved Root", "moved Leaf"}));

    // Moved under another parent: the count goes with it.
    mid.transform().SetParent(&other.transform());
    EXPECT_EQ(root.transform().WatchedBelow(), 0u);
    EXPECT_EQ(other.transform().WatchedBelow(), 1u);
    rec.Take();
    root.transform().SetLocalRotation(20);
    other.transform().SetLocalRotation(20);
    EXPECT_EQ(rec.Take(), (Seen{"moved Other"}));

    // Destroyed at the end of the frame: what is left above no longer announces.
    scene.Destroy(mid);
    EXPECT_EQ(rec.Take(), (Seen{"object Mid", "object Leaf"}));
    scene.FlushDestroyed();
    EXPECT_EQ(other.transform().WatchedBelow(), 0u);
    other.transform().SetLocalRotation(30);
    EXPECT_EQ(rec.Take(), Seen{});
    scene.RemoveObserver(rec);
}

TEST(SceneObserver, ComponentsActivityAndLayersAreAnnounced) {
    Scene scene;
    Recorder rec;
    scene.AddObserver(rec);
    GameObject& parent = scene.CreateObject("Parent");
    GameObject& child = scene.CreateObject("Child", &parent);
    Plain& plain = child.AddComponent<Plain>();
    EXPECT_EQ(rec.Take(), (Seen{"added Child"}));

    parent.SetActive(false);
    EXPECT_EQ(rec.Take(), (Seen{"object Parent", "object Child"}));
    child.SetActive(false); // already inactive in the hierarchy: nothing changes
    parent.SetActive(true);
    EXPECT_EQ(rec.Take(), (Seen{"object Parent"}));

    child.SetLayer(5);
    child.SetLayer(5);
    EXPECT_EQ(rec.Take(), (Seen{"object Child"}));

    scene.Destroy(plain);
    EXPECT_EQ(rec.Take(), (Seen{"changed Child"}));
    scene.RemoveObserver(rec);
    scene.CreateObject("Unseen").AddComponent<Plain>();
    EXPECT_EQ(rec.Take(), Seen{});
}
