/*
 * Checks how a per-engine singleton finds, creates and loses its instance. Get returns the
 * registered component, or searches the scene for one, or makes an object to hold a new one;
 * HasInstance only looks. The flag given to SetSingleton decides whether Get may still search and
 * create once the instance is gone. The tests drive this by adding and destroying objects and
 * running a frame before asking again.
 */
#include "core/Singleton.h"
#include "support/EngineFixture.h"

using namespace sl;
using sl::test::EngineFixture;

namespace {

class Lazy : public Singleton<Lazy> {
    SL_COMPONENT(Lazy, Behaviour)
public:
    // Opens SetSingleton to the tests, which call it on an instance of their choice.
    void Register(bool allowLazy) { SetSingleton(allowLazy); }
};

// Each test's engine is fresh, and with it the registration: nothing to reset by hand.
using Singletons = EngineFixture;

} // namespace

TEST_F(Singletons, GetFindsAnActiveInstanceBeforeCreatingOne) {
    Lazy& hidden = scene.CreateObject("Hidden").AddComponent<Lazy>();
    // The hidden one is added first, so plain creation order would pick it.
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
    // The first instance stays, yet the flag passed by the second call is still taken over.
    EXPECT_EQ(Lazy::Get(), &first);
    scene.Destroy(first.gameObject());
    Frames(1);
    EXPECT_EQ(Lazy::Get(), &second) << "the second call switched lazy creation back on";
}

TEST_F(Singletons, EachEngineRegistersItsOwnAndKeepsItAfterAnotherEngineEnds) {
    Lazy* first = Lazy::Get();
    {
        Engine second;
        // Makes the second engine current. Declared after the engine, the scope ends first, while
        // that engine still exists.
        const Engine::Scope inSecond(second);
        Lazy* own = Lazy::Get();
        ASSERT_NE(own, nullptr);
        EXPECT_NE(own, first);
        EXPECT_EQ(&own->gameObject().GetScene(), &second.GetScene());
    }
    EXPECT_EQ(Lazy::Get(), first);
    EXPECT_EQ(scene.FindAll<Lazy>().size(), 1u);
}
