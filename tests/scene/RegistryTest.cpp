/*
 * Looks up components by class, first across a whole scene and then up and down one object's
 * hierarchy. The scene lookups return matches in creation order, skip inactive objects unless told
 * otherwise, and keep a destroyed component until the flush. The hierarchy lookups apply the same
 * idea of activity to descendants.
 */
#include "support/Probe.h"

#include <gtest/gtest.h>

using namespace sl;
using sl::test::Marker;
using sl::test::Probe;

TEST(Registry, FindsByClassInCreationOrder) {
    Scene scene;
    GameObject& a = scene.CreateObject("A");
    a.AddComponent<Marker>();
    Probe& first = scene.CreateObject("B").AddComponent<Probe>();
    Probe& second = scene.CreateObject("C").AddComponent<Probe>();

    EXPECT_EQ(scene.FindFirst<Probe>(), &first);
    EXPECT_EQ(scene.FindAll<Probe>(), (std::vector<Probe*>{&first, &second}));
    // One Marker and two Probes make the three.
    EXPECT_EQ(scene.FindAll<Behaviour>().size(), 3u) << "a base class finds its subclasses";
    EXPECT_EQ(scene.FindFirst<Marker>()->gameObject().Name(), "A");
}

TEST(Registry, ActiveOnlyWhenAsked) {
    Scene scene;
    Probe& hidden = scene.CreateObject("Hidden").AddComponent<Probe>();
    hidden.gameObject().SetActive(false);
    Probe& shown = scene.CreateObject("Shown").AddComponent<Probe>();
    EXPECT_EQ(scene.FindFirst<Probe>(), &shown);
    // The hidden probe was created first, so it comes back as soon as inactive objects count.
    EXPECT_EQ(scene.FindFirst<Probe>(false), &hidden);
}

TEST(Registry, DestroyedComponentsLeave) {
    Scene scene;
    Probe& a = scene.CreateObject("A").AddComponent<Probe>();
    Probe& b = scene.CreateObject("B").AddComponent<Probe>();
    scene.Destroy(a.gameObject());
    EXPECT_EQ(scene.FindFirst<Probe>(), &a) << "found until the end of the frame";
    // Destroy only schedules the removal; from here on a must not be used, so only b is compared.
    scene.FlushDestroyed();
    EXPECT_EQ(scene.FindFirst<Probe>(), &b);
    EXPECT_EQ(scene.FindAll<Probe>(), std::vector<Probe*>{&b});
}

TEST(Registry, ChildAndParentLookups) {
    Scene scene;
    GameObject& root = scene.CreateObject("Root");
    GameObject& mid = scene.CreateObject("Mid", &root);
    GameObject& leaf = scene.CreateObject("Leaf", &mid);
    Probe& atRoot = root.AddComponent<Probe>();
    Marker& atLeaf = leaf.AddComponent<Marker>();

    EXPECT_EQ(leaf.GetComponentInParent<Probe>(), &atRoot);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &atLeaf);
    mid.SetActive(false);
    // The leaf's own flag is untouched; its inactive parent is enough to hide it.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    // Here true widens the search to inactive objects, whereas FindFirst widens it with false.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &atLeaf);
    // The search goes deeper than direct children: Leaf sits two levels below Root.
    EXPECT_EQ(root.transform().FindChild("Leaf"), &leaf.transform());
}
