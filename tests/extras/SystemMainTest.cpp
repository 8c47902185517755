/*
 * Checks that the first SystemMain to start copies the listed system under its own object, that a
 * second one removes itself, and that an empty list builds nothing. Objects are put together in
 * inert scenes, and the test then adopts the staging scene, which sets them going.
 */
#include "extras/SystemMain.h"
#include "core/SystemTime.h"
#include "support/EngineFixture.h"

using namespace sl;
using sl::test::EngineFixture;

namespace {

class StartUp : public EngineFixture {
protected:
    Scene templates{Scene::Kind::Inert};
    GameObject& timeTemplate = templates.CreateObject("SystemTime");
    Scene staging{Scene::Kind::Inert};

    void SetUp() override {
        timeTemplate.transform().SetLocalPosition({3, 4, 0});
        timeTemplate.AddComponent<SystemTime>();
    }
    void TearDown() override {
    }

    SystemMain& StagedMain(const std::string& name) {
        SystemMain& m = staging.CreateObject(name).AddComponent<SystemMain>();
        // Filled in after AddComponent, so this relies on the staging scene being inert: the list
        // has to be complete before the test adopts it.
        m.m_systems = {timeTemplate.GetComponent<SystemTime>()};
        return m;
    }
};

} // namespace

TEST_F(StartUp, TheFirstMainSystemBuildsTheSystemsOnce) {
    const Ref<SystemMain> first(StagedMain("First"));
    const Ref<SystemMain> second(StagedMain("Second"));
    scene.Adopt(staging);

    EXPECT_EQ(SystemMain::Instance(), first.Get());
    ASSERT_TRUE(SystemTime::HasInstance());
    const GameObject& clone = SystemTime::Get()->gameObject();
    EXPECT_EQ(clone.Name(), "SystemTime");
    EXPECT_EQ(clone.Parent(), &first->gameObject());
    EXPECT_EQ(clone.transform().Position(), Vec3(3, 4, 0)) << "placed keeping its world position";
    EXPECT_TRUE(first->gameObject().Persistent());
    // A Ref reads false once its object is gone, which is looked for after one frame.
    Frames(1);
    EXPECT_FALSE(second) << "the duplicate destroyed its own object";
    EXPECT_EQ(scene.FindAll<SystemTime>().size(), 1u);
}

TEST_F(StartUp, AnEmptySystemListBuildsNothing) {
    StagedMain("Main").m_systems.clear();
    scene.Adopt(staging);
    EXPECT_TRUE(SystemMain::HasInstance());
    EXPECT_FALSE(SystemTime::HasInstance());
}
