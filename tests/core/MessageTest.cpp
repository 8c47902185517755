/*
 * Sends Message records to objects in a small tree and checks which handlers run, in what order
 * and with which parameters. A message holds a handler name and an optional shared parameter
 * record; Receiver registers its handlers by name in Describe and writes each call to g_log, which
 * the tests compare line by line. The last test clones a holder to check that the message's data
 * is copied and its object reference follows the clone.
 */
#include "core/Message.h"

#include "platform/scene/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace sl;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Shared by all receivers and outlives a single test, so the fixture clears it both before and
// after.
std::vector<std::string> g_log;

class Receiver : public Behaviour {
    SL_COMPONENT(Receiver, Behaviour)
public:
    static void Describe(TypeBuilder<Receiver>& b) {
        // Handlers are found by these strings, so they must equal the m_message texts used in the
        // tests.
        b.Message("MsgHit", &Receiver::MsgHit).Message("MsgPing", &Receiver::MsgPing);
    }
    // Logs "-" when the object reference is empty and cuts the number to an int, so 3.0 appears as
    // 3.
    void MsgHit(const MsgParams& p) {
        g_log.push_back(Name() + ".MsgHit(" + (p.m_object ? p.m_object->Name() : "-") + "," +
                        p.m_string + "," + std::to_string(static_cast<int>(p.m_float)) + ")");
        // Keeps only the address, to compare it with the sender's record; it is not meant to be
        // read through later.
        lastParams = &p;
    }
    // Takes no parameters, yet a message that carries a record still reaches it.
    void MsgPing() { g_log.push_back(Name() + ".MsgPing"); }
    const MsgParams* lastParams = nullptr;
};

class MessageHolder : public Behaviour {
    SL_COMPONENT(MessageHolder, Behaviour)
public:
    static void Describe(TypeBuilder<MessageHolder>& b) {
        b.Field("m_message", &MessageHolder::m_message);
    }
    Message m_message;
};

class MessageTest : public testing::Test {
protected:
    // scene must stay declared first, because the references below are initialised from it in
    // declaration order.
    Scene scene;
    GameObject& root = scene.CreateObject("Root");
    GameObject& mid = scene.CreateObject("Mid", &root);
    GameObject& leaf = scene.CreateObject("Leaf", &mid);

    MessageTest() {
        g_log.clear();
        for (GameObject* o : {&root, &mid, &leaf})
            o->AddComponent<Receiver>();
    }
    ~MessageTest() override { g_log.clear(); }

    static Message Hit(GameObject* object, std::string text, float number) {
        Message m;
        m.m_message = "MsgHit";
        m.m_params = std::make_shared<MsgParams>();
        m.m_params->m_object = Ref<GameObject>(object);
        m.m_params->m_string = std::move(text);
        m.m_params->m_float = number;
        return m;
    }
};

TEST_F(MessageTest, SendToPassesTheParamsToThatObjectOnly) {
    const Message m = Hit(&root, "next", 3);
    m.SendTo(mid);
    EXPECT_THAT(g_log, ElementsAre("Mid.MsgHit(Root,next,3)"));
    EXPECT_EQ(mid.GetComponent<Receiver>()->lastParams, m.m_params.get())
        << "handlers see the message's own record";
}

TEST_F(MessageTest, SendUpwardsReachesEachAncestor) {
    Hit(nullptr, "up", 1).SendUpwardsTo(leaf);
    // The order counts: the object itself comes first, then its parent, then the root.
    EXPECT_THAT(g_log,
                ElementsAre("Leaf.MsgHit(-,up,1)", "Mid.MsgHit(-,up,1)", "Root.MsgHit(-,up,1)"));
    g_log.clear();
    Message ping;
    ping.m_message = "MsgPing";
    ping.m_params = std::make_shared<MsgParams>();
    ping.SendUpwardsTo(mid);
    EXPECT_THAT(g_log, ElementsAre("Mid.MsgPing", "Root.MsgPing"));
}

TEST_F(MessageTest, AbsentParamsArriveAsDefaults) {
    // m_params stays null here, but the handler still receives a record, with no object, empty
    // text and 0.
    Message m;
    m.m_message = "MsgHit";
    m.SendTo(leaf);
    EXPECT_THAT(g_log, ElementsAre("Leaf.MsgHit(-,,0)"));
}

TEST_F(MessageTest, UnhandledNamesAndObjectsWithoutHandlersAreNoError) {
    GameObject& bare = scene.CreateObject("Bare");
    const Message hit = Hit(&root, "x", 0);
    hit.SendTo(bare);
    hit.SendUpwardsTo(bare);
    Message unknown;
    unknown.m_message = "MsgNobodyHandles";
    unknown.SendTo(leaf);
    unknown.SendUpwardsTo(leaf);
    Message unnamed;
    unnamed.SendTo(leaf);
    EXPECT_THAT(g_log, IsEmpty());
}

TEST_F(MessageTest, LevelDataFieldsFollowAClone) {
    std::vector<std::string> names;
    // These names, in this order, are the fields that level data and cloning work with.
    for (const auto& f : RecordFields<Message>().All())
        names.push_back(f.name);
    for (const auto& f : RecordFields<MsgParams>().All())
        names.push_back(f.name);
    EXPECT_THAT(names, ElementsAre("m_message", "m_params", "m_object", "m_string", "m_float"));

    // A holder whose message names an object inside the cloned tree.
    GameObject& holderObject = scene.CreateObject("Holder");
    // Being a child of the holder, the target is cloned along with it.
    GameObject& target = scene.CreateObject("Target", &holderObject);
    auto& holder = holderObject.AddComponent<MessageHolder>();
    holder.m_message = Hit(&target, "cloned", 2);

    GameObject& copy = scene.Clone(holderObject);
    const Message& cloned = copy.GetComponent<MessageHolder>()->m_message;
    EXPECT_EQ(cloned.m_message, "MsgHit");
    ASSERT_TRUE(cloned.m_params);
    // The clone needs a parameter record of its own; with a shared one, editing the copy would
    // change the original.
    EXPECT_NE(cloned.m_params, holder.m_message.m_params);
    EXPECT_EQ(cloned.m_params->m_string, "cloned");
    EXPECT_EQ(cloned.m_params->m_float, 2);
    ASSERT_TRUE(cloned.m_params->m_object);
    EXPECT_NE(cloned.m_params->m_object.Get(), &target);
    // The reference now names the copy's own child, not the original target.
    EXPECT_EQ(cloned.m_params->m_object->Parent(), &copy);
}

} // namespace
