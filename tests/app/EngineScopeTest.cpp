// Two engines in one process: the static facades read the engine of the innermost scope on
// the thread and nothing outside every scope, and a component's sequences run on its own
// engine's scheduler and clock whichever engine was made last.

#include "platform/app/Engine.h"
#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Clock.h"
#include "platform/time/Sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sl;

namespace {

// Notes in each Update what the facades show it.
class Witness : public Behaviour {
    SL_COMPONENT(Witness, Behaviour)
public:
    static void Describe(TypeBuilder<Witness>&) {}
    void Update() override {
        engine = Engine::Current();
        scene = Scene::Active();
        delta = Time::deltaTime();
        frames = Time::frameCount();
    }
    Engine* engine = nullptr;
    Scene* scene = nullptr;
    float delta = -1;
    uint64_t frames = 0;
};

Sequence After(float seconds, bool& done) {
    co_await WaitForSeconds{seconds};
    done = true;
}

void ExpectNoEngine() {
    EXPECT_EQ(Engine::Current(), nullptr);
    EXPECT_EQ(Scene::Active(), nullptr);
    EXPECT_EQ(Time::deltaTime(), 0);
    EXPECT_EQ(Time::frameCount(), 0u);
}

} // namespace

TEST(EngineScopes, FacadesReadTheInnermostScopesEngineAndNothingOutside) {
    Engine a, b;
    Witness& inA = a.GetScene().CreateObject("A").AddComponent<Witness>();
    ExpectNoEngine();
    a.RunFrame(0.02);
    a.RunFrame(0.02);
    ExpectNoEngine();
    {
        const Engine::Scope outer(b);
        EXPECT_EQ(Engine::Current(), &b);
        a.RunFrame(0.03); // a's frame inside b's scope sees a, and b comes back after it
        EXPECT_EQ(inA.engine, &a);
        EXPECT_EQ(inA.scene, &a.GetScene());
        EXPECT_FLOAT_EQ(inA.delta, 0.03f);
        EXPECT_EQ(inA.frames, 3u);
        EXPECT_EQ(Engine::Current(), &b);
        EXPECT_EQ(Scene::Active(), &b.GetScene());
        EXPECT_EQ(Time::frameCount(), 0u) << "b has run no frame";
    }
    ExpectNoEngine();
}

TEST(EngineScopes, ASequenceWaitsOnItsOwnEnginesClock) {
    Engine a;
    Engine b; // made last: once the engine every sequence went to
    GameObject& owner = a.GetScene().CreateObject("Owner");
    Witness& host = owner.AddComponent<Witness>();
    bool done = false;
    const SequenceHandle handle = host.StartSequence(After(0.1f, done));
    for (int i = 0; i < 20; ++i)
        b.RunFrame(1.0 / 60);
    EXPECT_FALSE(done) << "b's frames do not advance a's sequence";
    for (int i = 0; i < 5; ++i)
        a.RunFrame(1.0 / 60);
    EXPECT_FALSE(done);
    {
        const Engine::Scope scope(a);
        EXPECT_TRUE(handle.IsRunning());
    }
    a.RunFrame(1.0 / 60);
    EXPECT_TRUE(done) << "0.1 s of a's clock: six frames";
}

TEST(EngineScopes, ASequenceOutsideAnyEnginesSceneDoesNotStartAndSaysSo) {
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
    Scene loose;
    Witness& host = loose.CreateObject("Loose").AddComponent<Witness>();
    bool done = false;
    const SequenceHandle handle = host.StartSequence(After(0, done));
    Log::SetSink({});
    EXPECT_FALSE(done);
    EXPECT_FALSE(handle.IsRunning());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Loose"), std::string::npos) << lines[0];
}
