#include "core/Singleton.h"
#include "support/EngineFixture.h"

using namespace sl;
using sl::test::EngineFixture;

namespace {

class Lazy : public Singleton<Lazy> {
    SL_COMPONENT(Lazy, Behaviour)
public:
    void Register(bool allowLazy) { SetSingleton(allowLazy); }
};

class Singletons : public EngineFixture {
protected:
    void SetUp() override { Lazy::ResetClassState(); }
    void TearDown() override { Lazy::ResetClassState(); }
};

} // namespace

TEST_F(Singletons, GetFindsAnActiveInstanceBeforeCreatingOne) {
    Lazy& hidden = scene.CreateObject("Hidden").AddComponent<Lazy>();
    hidden.gameObject().SetActive(false);
    Lazy& shown = scene.CreateObject("Shown").AddComponent<Lazy>();
    EXPECT_EQ(Lazy::Get(), &shown);
    EXPECT_EQ(Lazy::Instance(), &shown);
}

TEST_F(Singletons, GetCreatesAnObjectNamedAfterTheClass) {
    EXPECT_FALSE(Lazy::HasInstance());
    EXPECT_EQ(scene.FindObject("Lazy"), nullptr) << "HasInstance never creates";
    Lazy* made = Lazy::Get();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().Name(), "Lazy");
    EXPECT_TRUE(Lazy::HasInstance());
}

TEST_F(Singletons, ADestroyedInstanceIsFoundAgainUnlessLazyCreationIsOff) {
    Lazy& first = scene.CreateObject("First").AddComponent<Lazy>();
    Lazy& second = scene.CreateObject("Second").AddComponent<Lazy>();
    EXPECT_EQ(Lazy::Get(), &first);
    scene.Destroy(first.gameObject());
    Frames(1);
    EXPECT_EQ(Lazy::Get(), &second) << "a scene change finds the new instance";

    second.Register(false);
    scene.Destroy(second.gameObject());
    Frames(1);
    EXPECT_EQ(Lazy::Get(), nullptr) << "lazy creation is off: nothing is searched or made";
    EXPECT_EQ(scene.FindObject("Lazy"), nullptr);
}

TEST_F(Singletons, SetSingletonNeverReplacesAPresentInstance) {
    Lazy& first = scene.CreateObject("First").AddComponent<Lazy>();
    first.Register(false);
    Lazy& second = scene.CreateObject("Second").AddComponent<Lazy>();
    second.Register(true);
    EXPECT_EQ(Lazy::Get(), &first);
    scene.Destroy(first.gameObject());
    Frames(1);
    EXPECT_EQ(Lazy::Get(), &second) << "the second call switched lazy creation back on";
}
