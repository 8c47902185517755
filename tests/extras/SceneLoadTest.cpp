/*
 * Loads the fixture project's scenes through a real engine and checks what a load keeps, what it
 * rebuilds and when it takes place. Tests either call the engine directly, which between frames
 * replaces the scene at once, or ask through SceneManager and run one frame, at whose end the
 * scene changes. Probe components write their handler calls to the fixture's log, which the tests
 * read beside the names of the scene's objects. A switcher component asks for the load from inside
 * a frame, and one test stages a scene on another thread before adopting it.
 */
#include "core/SystemTime.h"
#include "extras/SystemMain.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/data/Project.h"
#include "support/Probe.h"

#include <gmock/gmock.h>

#include <future>
#include <optional>

using namespace sl;
using sl::test::Probe;
using sl::test::ProbeLog;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

namespace {

// Replaces the running scene from inside one of the frame's walks, once.
class SceneSwitcher : public Behaviour {
    SL_COMPONENT(SceneSwitcher, Behaviour)
public:
    // Load does everything in one call; Adopt stages the scene first and hands the result over, so
    // both entry points meet the same mid-frame case.
    enum class Way { Load, Adopt };
    // Kept on the test's stack, so the result can still be read after the frame in which the
    // switcher is destroyed.
    struct Request {
        FrameHandler in;
        Way way;
        int asked = 0;
        bool result = false;
    };
    Request* request = nullptr; // outlives the switcher, which the load destroys

    void FixedUpdate() override { Switch(FrameHandler::FixedUpdate); }
    void Update() override { Switch(FrameHandler::Update); }
    void LateUpdate() override { Switch(FrameHandler::LateUpdate); }

private:
    void Switch(FrameHandler now) {
        // The walk is compared before the count is raised, so calls from the other walks do not
        // use up the one attempt. The first matching call sees 0 and goes on; a later one, such as
        // a second fixed step in the same frame, sees 1 or more and returns.
        if (!request || now != request->in || request->asked++ > 0) return;
        Engine& e = *Engine::Current();
        request->result =
            request->way == Way::Load ? e.LoadScene("First") : e.AdoptScene(e.StageScene("First"));
    }
};

class SceneLoading : public testing::Test {
protected:
    // Declared before the scope that refers to it: members are destroyed in reverse order, so the
    // scope ends while the engine still exists.
    Engine engine;
    Engine::Scope scope{engine}; // SceneManager's calls from the test reach this engine
    ProbeLog log;

    // Gives the engine its project but loads no scene; each test picks its own first one.
    // SceneSwitcher is not registered, as it is added from code with AddComponent.
    void SetUp() override {
        TypeInfo::Register(SystemMain::StaticType());
        TypeInfo::Register(SystemTime::StaticType());
        TypeInfo::Register(Probe::StaticType());
        engine.SetProject(std::make_shared<const Project>(
            Project::Load(std::string(SL_FIXTURES_DIR) + "/app/project")));
    }

    // Names come in the scene's own order, so ElementsAre also checks that surviving objects stand
    // before the newly loaded ones.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& o : const_cast<Engine&>(engine).GetScene().Objects())
            out.push_back(o->Name());
        return out;
    }
    // A true result means the request was taken, not that the scene has changed; the frame that
    // follows carries it out and also moves the clock on by 1/60 s.
    void LoadAtFrameEnd(const std::string& name) {
        ASSERT_TRUE(SceneManager::LoadScene(name));
        engine.RunFrame(1.0 / 60.0);
    }
};

} // namespace

TEST_F(SceneLoading, PersistentSystemsSurviveAndAreNotBuiltTwice) {
    ASSERT_TRUE(engine.LoadScene("First"));
    // Held across both loads, to compare with the instance found after First has been loaded a
    // second time.
    const Ref<SystemMain> main(SystemMain::Instance());
    EXPECT_THAT(Names(), ElementsAre("SystemMain", "Level", "SystemTime"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");

    LoadAtFrameEnd("Second");
    EXPECT_THAT(Names(), ElementsAre("SystemMain", "SystemTime", "Other"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
    EXPECT_THAT(log.lines, Contains("Level.OnDestroy"));
    EXPECT_THAT(log.lines, Contains("Other.OnSceneLoaded"));

    LoadAtFrameEnd("First");
    engine.RunFrame(1.0 / 60.0);
    EXPECT_EQ(SystemMain::Instance(), main.Get()) << "the first main system stays the one";
    EXPECT_THAT(Names(), ElementsAre("SystemMain", "SystemTime", "Level"))
        << "the new scene's SystemMain destroyed itself and nothing was cloned again";
    EXPECT_EQ(engine.GetScene().FindAll<SystemTime>().size(), 1u);
}

TEST_F(SceneLoading, AfterLoadHandlersRunAfterEveryLaterLoadButNotForTheFirstScene) {
    ASSERT_TRUE(engine.LoadScene("First"));
    EXPECT_THAT(log.lines, testing::Not(Contains("Level.OnSceneLoaded")));
    EXPECT_EQ(engine.GetScheduler().RunningCount(), 1u)
        << "one level-load sequence, the one the main system's start-up began";
    // The sequence is over after one frame, so the count of 1 after each later load is a new
    // sequence and not a leftover.
    engine.RunFrame(1.0 / 60.0);
    EXPECT_EQ(engine.GetScheduler().RunningCount(), 0u);

    // The log is not cleared between rounds. Level's line was shown to be absent after the first
    // load, so finding it in the second round means this load wrote it.
    for (auto [next, probe] : {std::pair{"Second", "Other"}, {"First", "Level"}}) {
        LoadAtFrameEnd(next);
        EXPECT_THAT(log.lines, Contains(std::string(probe) + ".OnSceneLoaded"));
        EXPECT_EQ(engine.GetScheduler().RunningCount(), 1u) << "one level-load sequence per load";
        engine.RunFrame(1.0 / 60.0);
    }
}

TEST_F(SceneLoading, TheSinceLoadClockRestarts) {
    ASSERT_TRUE(engine.LoadScene("Second"));
    for (int i = 0; i < 30; ++i)
        engine.RunFrame(1.0 / 60.0);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5f, 1e-4f);
    LoadAtFrameEnd("Second");
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6f);
    // The total time keeps the 30 frames (0.5 s) and adds the frame that carried out the load,
    // while the time since load is back at 0 because the scene changed at that frame's end.
    EXPECT_NEAR(Time::time(), 0.5f + 1.0f / 60, 1e-4f);
}

TEST_F(SceneLoading, UnknownOrBrokenScenesLeaveTheGameWhereItIs) {
    ASSERT_TRUE(engine.LoadScene("Second"));
    std::string error;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // A name shaped like a path gets the same answer as any other unknown scene.
    EXPECT_FALSE(engine.LoadScene("../second", &error));
    EXPECT_EQ(error, "Unknown scene: ../second");
    // This one fails on its data, not its name, and the message leads to the file, the object and
    // the field.
    EXPECT_FALSE(engine.LoadScene("Broken", &error));
    EXPECT_THAT(error, testing::HasSubstr("broken.json: Other: components[0].m_count"));
    EXPECT_THAT(Names(), ElementsAre("Other"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
}

// The running scene's objects stay until the frame ends, whichever walk asks for the load and
// however it asks; the behaviours after the one that asked still run their handler that frame.
TEST_F(SceneLoading, ALoadFromInsideAFrameReplacesTheSceneAtItsEnd) {
    const std::pair<FrameHandler, const char*> walks[] = {
        {FrameHandler::FixedUpdate, "FixedUpdate"},
        {FrameHandler::Update, "Update"},
        {FrameHandler::LateUpdate, "LateUpdate"}};
    for (const auto way : {SceneSwitcher::Way::Load, SceneSwitcher::Way::Adopt}) {
        for (const auto& [walk, handler] : walks) {
            SCOPED_TRACE(std::string(handler) +
                         (way == SceneSwitcher::Way::Load ? " load" : " adopt"));
            // Six rounds, two ways by three walks, each start from Second. Persistent systems from
            // an earlier round's First live on, so the checks below use Contains and not the full
            // list of names.
            ASSERT_TRUE(engine.LoadScene("Second"));
            const Ref<SceneSwitcher> switcher(
                engine.GetScene().CreateObject("Switcher").AddComponent<SceneSwitcher>());
            for (int i = 0; i < 8; ++i) // behind the switcher in every walk
                engine.GetScene().CreateObject("After" + std::to_string(i)).AddComponent<Probe>();
            // The request is still null here, so the switcher lets this frame pass; clearing the
            // log afterwards leaves only the lines of the frame under test.
            engine.RunFrame(1.0 / 60.0); // their Start
            log.lines.clear();
            SceneSwitcher::Request request{walk, way};
            switcher->request = &request;

            engine.RunFrame(1.0 / 60.0);
            EXPECT_TRUE(request.result);
            // After7 is the last of the eight, so its line shows that the walk went on to the end
            // after the request.
            EXPECT_THAT(log.lines, Contains("After7." + std::string(handler)));
            EXPECT_THAT(log.lines, Contains("After7.LateUpdate")) << "the frame ran to its end";
            EXPECT_THAT(Names(), Contains("Level"));
            EXPECT_THAT(Names(), Not(Contains("After0")));
            EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
        }
    }
}

TEST_F(SceneLoading, ASceneStagedOnAnotherThreadChangesNothingUntilAdopted) {
    ASSERT_TRUE(engine.LoadScene("Second"));
    log.lines.clear();
    // As the game reads its first scene while the window opens.
    std::optional<ObjectTableLoan> loan(std::in_place);
    // Waiting with get() means the worker's claim has gone out of scope before this thread ends
    // its loan of the object table.
    StagedScene staged = std::async(std::launch::async, [this] {
                             const ObjectTableClaim claim;
                             return engine.StageScene("First");
                         }).get();
    loan.reset();
    EXPECT_THAT(log.lines, ElementsAre()) << "no handler runs while staging";
    EXPECT_THAT(Names(), ElementsAre("Other"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
    // Outside a frame the adoption takes effect at once, so the names can be checked without
    // running one.
    ASSERT_TRUE(engine.AdoptScene(std::move(staged)));
    EXPECT_THAT(Names(), ElementsAre("SystemMain", "Level", "SystemTime"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
    EXPECT_THAT(log.lines, Contains("Other.OnDestroy"));
    EXPECT_THAT(log.lines, Contains("Level.Awake"));
}
