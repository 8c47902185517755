/*
 * Sends messages by name to objects carrying probes and checks what arrives, with which argument,
 * and what the call returns. A probe logs each message it handles along with the value received,
 * so the log shows both delivery and conversion. The tests cover single objects, the path up
 * through parents, and an observer set on one scene.
 */
#include "support/Probe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace sl;
using sl::test::Probe;
using sl::test::ProbeLog;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(Messages, DeliverEachArgumentKind) {
    Scene scene;
    GameObject& o = scene.CreateObject("A");
    o.AddComponent<Probe>();
    ProbeLog log;
    EXPECT_TRUE(o.SendMessage("MsgPing"));
    o.SendMessage("MsgText", std::string("next"));
    o.SendMessage("MsgNumber", 1.5f);
    o.SendMessage("MsgCount", 3);
    o.SendMessage("MsgObject", Ref<GameObject>(o));
    EXPECT_THAT(log.Take(), ElementsAre("A.MsgPing", "A.MsgText(next)", "A.MsgNumber(15)",
                                        "A.MsgCount(3)", "A.MsgObject(A)"));
}

TEST(Messages, MismatchedOrMissingArgumentsGetDefaults) {
    Scene scene;
    GameObject& o = scene.CreateObject("A");
    o.AddComponent<Probe>();
    ProbeLog log;
    o.SendMessage("MsgText");
    // A float sent to a handler taking an integer is rounded, not cut off: 2.6 arrives as 3. The
    // text handler above, sent no argument, gets an empty string.
    o.SendMessage("MsgCount", 2.6f);
    o.SendMessage("MsgPing", std::string("ignored"));
    EXPECT_THAT(log.Take(), ElementsAre("A.MsgText()", "A.MsgCount(3)", "A.MsgPing"));
}

TEST(Messages, AnUnhandledNameIsNoError) {
    Scene scene;
    GameObject& o = scene.CreateObject("A");
    o.AddComponent<Probe>();
    // The result tells whether a handler was found, so false here is an answer, not a failure.
    EXPECT_FALSE(o.SendMessage("MsgNobodyHandles", 1.0f));
    EXPECT_FALSE(scene.CreateObject("Empty").SendMessageUpwards("MsgPing"));
}

TEST(Messages, UpwardsReachesEveryAncestorAndSkipsInactive) {
    Scene scene;
    GameObject& root = scene.CreateObject("Root");
    GameObject& mid = scene.CreateObject("Mid", &root);
    GameObject& leaf = scene.CreateObject("Leaf", &mid);
    for (GameObject* o : {&root, &mid, &leaf})
        o->AddComponent<Probe>();
    ProbeLog log;
    leaf.SendMessageUpwards("MsgPing");
    // Delivery starts at the object itself and climbs, and it does not stop at the first one that
    // handles the message.
    EXPECT_THAT(log.Take(), ElementsAre("Leaf.MsgPing", "Mid.MsgPing", "Root.MsgPing"));
    leaf.SetActive(false);
    // Switching the leaf off logs its OnDisable, which has to be cleared before checking that the
    // message leaves no trace.
    log.Take();
    EXPECT_FALSE(leaf.SendMessage("MsgPing"));
    EXPECT_THAT(log.Take(), IsEmpty());
}

TEST(Messages, ObserverSeesItsOwnScenesDeliveredMessagesOnly) {
    Scene scene, other;
    GameObject& o = scene.CreateObject("A");
    o.AddComponent<Probe>();
    GameObject& elsewhere = other.CreateObject("B");
    elsewhere.AddComponent<Probe>();
    std::vector<std::string> seen;
    scene.SetMessageObserver([&](const GameObject& to, std::string_view name, const MsgArg& arg) {
        seen.push_back(to.Name() + ":" + std::string(name) + ":" + DescribeArg(arg));
    });
    o.SendMessage("MsgText", std::string("x"));
    // No handler takes this name, so the observer is not told of it either.
    o.SendMessage("MsgNobodyHandles");
    EXPECT_TRUE(elsewhere.SendMessage("MsgText", std::string("y"))) << "delivered, unobserved";
    // The observer writes to a local list declared after the scene and so destroyed before it;
    // removing it here leaves the scene with no reference to a dead list.
    scene.SetMessageObserver({});
    EXPECT_THAT(seen, ElementsAre("A:MsgText:x"));
}
