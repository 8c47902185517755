/*
 * Checks what a scene change keeps, destroys and resets, with a fresh engine and the fixture
 * project for each test. A scene is loaded in two ways: engine.LoadScene takes effect at once,
 * while SceneManager::LoadScene is a request that takes effect by the end of the next RunFrame.
 * The outcome is read from the object names in scene order and from the handler calls gathered in
 * the log.
 */
#include "core/SystemMain.h"
#include "core/SystemTime.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/data/Project.h"
#include "support/Probe.h"

#include <gmock/gmock.h>

#include <future>

using namespace sl;
using sl::test::Probe;
using sl::test::ProbeLog;
using testing::Contains;
using testing::ElementsAre;

namespace {

class SceneLoading : public testing::Test {
protected:
    Engine engine;
    ProbeLog log;

    // The systems keep class-wide state that outlives an engine, so it is cleared before the types
    // are registered and again in TearDown, which runs while this test's engine still exists.
    void SetUp() override {
        SystemMain::ResetClassState();
        SystemTime::ResetClassState();
        TypeInfo::Register(SystemMain::StaticType());
        TypeInfo::Register(SystemTime::StaticType());
        TypeInfo::Register(Probe::StaticType());
        engine.SetProject(std::make_shared<const Project>(
            Project::Load(std::string(SL_FIXTURES_DIR) + "/app/project")));
    }
    void TearDown() override {
        SystemMain::ResetClassState();
        SystemTime::ResetClassState();
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& o : const_cast<Engine&>(engine).GetScene().Objects())
            out.push_back(o->Name());
        return out;
    }
    // A failed ASSERT here leaves this helper without running the frame, but the calling test
    // carries on.
    void LoadAtFrameEnd(const std::string& name) {
        ASSERT_TRUE(SceneManager::LoadScene(name));
        engine.RunFrame(1.0 / 60.0);
    }
};

} // namespace

TEST_F(SceneLoading, PersistentSystemsSurviveAndAreNotBuiltTwice) {
    ASSERT_TRUE(engine.LoadScene("First"));
    const Ref<SystemMain> main(SystemMain::Instance());
    EXPECT_THAT(Names(), ElementsAre("SystemMain", "Level", "SystemTime"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");

    LoadAtFrameEnd("Second");
    EXPECT_THAT(Names(), ElementsAre("SystemMain", "SystemTime", "Other"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
    EXPECT_THAT(log.lines, Contains("Level.OnDestroy"));
    EXPECT_THAT(log.lines, Contains("Other.OnSceneLoaded"));

    // The first frame ends with the load; one more runs so that the new scene's objects have had a
    // frame before the names are compared.
    LoadAtFrameEnd("First");
    engine.RunFrame(1.0 / 60.0);
    EXPECT_EQ(SystemMain::Instance(), main.Get()) << "the first main system stays the one";
    EXPECT_THAT(Names(), ElementsAre("SystemMain", "SystemTime", "Level"))
        << "the new scene's SystemMain destroyed itself and nothing was cloned again";
    EXPECT_EQ(engine.GetScene().FindAll<SystemTime>().size(), 1u);
}

TEST_F(SceneLoading, TheSinceLoadClockRestarts) {
    ASSERT_TRUE(engine.LoadScene("Second"));
    for (int i = 0; i < 30; ++i)
        engine.RunFrame(1.0 / 60.0);
    // 30 frames of 1/60 s make 0.5 s. The load below happens in the 31st frame, so the since-load
    // clock is back at 0 while the total time goes on to about 0.517 s.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5f, 1e-4f);
    LoadAtFrameEnd("Second");
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6f);
    EXPECT_NEAR(Time::time(), 0.5f + 1.0f / 60, 1e-4f);
}

TEST_F(SceneLoading, UnknownOrBrokenScenesLeaveTheGameWhereItIs) {
    ASSERT_TRUE(engine.LoadScene("Second"));
    std::string error;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_FALSE(engine.LoadScene("../second", &error));
    EXPECT_EQ(error, "Unknown scene: ../second");
    // Here the name is known but the data is bad, so the error gives the file, the object and the
    // path of the field.
    EXPECT_FALSE(engine.LoadScene("Broken", &error));
    EXPECT_THAT(error, testing::HasSubstr("broken.json: Other: components[0].m_count"));
    EXPECT_THAT(Names(), ElementsAre("Other"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
}

TEST_F(SceneLoading, ASceneStagedOnAnotherThreadChangesNothingUntilAdopted) {
    ASSERT_TRUE(engine.LoadScene("Second"));
    // Cleared so that lines from loading Second can't hide a handler that runs during staging.
    log.lines.clear();
    // As the game reads its first scene while the window opens.
    StagedScene staged =
        std::async(std::launch::async, [this] { return engine.StageScene("First"); }).get();
    EXPECT_THAT(log.lines, ElementsAre()) << "no handler runs while staging";
    EXPECT_THAT(Names(), ElementsAre("Other"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
    ASSERT_TRUE(engine.AdoptScene(std::move(staged)));
    EXPECT_THAT(Names(), ElementsAre("SystemMain", "Level", "SystemTime"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
    EXPECT_THAT(log.lines, Contains("Other.OnDestroy"));
    EXPECT_THAT(log.lines, Contains("Level.Awake"));
}
