/*
 * Pins down the order of work within one engine frame by having modules, behaviours and sequences
 * append a line to a shared log as they are called. A test sets up its objects, empties the log,
 * runs frames through the fixture and compares the lines, so emptying it at the right moment
 * decides what a check sees. Other tests cover how modules are added, how many fixed steps a frame
 * takes, and which behaviours are called when some are new, disabled or without a handler.
 */
#include "data/TempTree.h"
#include "platform/base/EngineModule.h"
#include "platform/base/Log.h"
#include "platform/time/Sequence.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

using namespace sl;
using sl::test::EngineFixture;
using sl::test::ProbeLog;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Marks the engine's own stages between the behaviours' lines. It writes plain stage names, so one
// module is enough to show where each hook falls in the frame.
struct LoggingModule final : EngineModule {
    std::vector<std::string>* log;
    explicit LoggingModule(std::vector<std::string>& l) : log(&l) {}
    ModulePhase Phase() const override { return ModulePhase::Input; }
    void BeginFrame() override { log->push_back("input"); }
    // Written after the FixedUpdate handlers of the same step, so behaviours act before the
    // physics stage moves on.
    void FixedStep(float) override { log->push_back("physics"); }
    void Draw() override { log->push_back("draw"); }
    void AudioUpkeep() override { log->push_back("audio"); }
};

// Writes "name.hook" for every hook it is called for.
struct PhaseModule final : EngineModule {
    // A borrowed log: the vector has to outlive the module, so tests declare it first.
    std::vector<std::string>* log;
    std::string name;
    ModulePhase phase;
    PhaseModule(std::vector<std::string>& l, std::string n, ModulePhase p)
        : log(&l), name(std::move(n)), phase(p) {}
    ModulePhase Phase() const override { return phase; }
    // The name in front tells several modules apart in one log.
    void Note(const char* hook) const { log->push_back(name + "." + hook); }
    void BeginFrame() override { Note("BeginFrame"); }
    void FixedStep(float) override { Note("FixedStep"); }
    void Draw() override { Note("Draw"); }
    void AudioUpkeep() override { Note("AudioUpkeep"); }
    void BeforeSceneAdopt() override { Note("BeforeSceneAdopt"); }
};

// The log is declared before the module because the module's initialiser takes the address of its
// lines.
class FrameOrder : public EngineFixture {
protected:
    ProbeLog probeLog;
    LoggingModule module{probeLog.lines};

    // The name is taken by value because the coroutine outlives the call: a reference to the
    // caller's temporary would dangle after the first wait.
    Sequence WaitsOnce(std::string name, int kind) {
        // The kind picks a single wait, so the line below is written at the point of the frame
        // where that wait is resumed.
        if (kind == 0) co_await WaitForFixedUpdate{};
        if (kind == 1) co_await WaitForSeconds{0};
        if (kind == 2) co_await WaitForEndOfFrame{};
        probeLog.lines.push_back(name);
    }
};

} // namespace

TEST_F(FrameOrder, OneFrameRunsItsStepsInOrder) {
    engine.AddModule(module);
    // Clears what the fixture's set-up wrote before the first frame.
    probeLog.Take();
    Frames(1);
    probeLog.Take(); // the first frame also starts the host
    // Started in the order of their resume points, though each ends up in its own stage of the
    // frame, with other lines in between.
    host.StartSequence(WaitsOnce("seq:physics", 0));
    host.StartSequence(WaitsOnce("seq:time", 1));
    host.StartSequence(WaitsOnce("seq:endOfFrame", 2));
    // Created after the host has started, so the next frame shows a Start beside an object that no
    // longer needs one.
    scene.CreateObject("Late").AddComponent<sl::test::Probe>();
    GameObject& doomed = scene.CreateObject("Doomed");
    doomed.AddComponent<sl::test::Probe>();
    // Destruction is deferred: OnDisable and OnDestroy come at the very end of the next frame,
    // after the end-of-frame sequences.
    scene.Destroy(doomed);
    // Drops the lines of the set-up, so the list below is one frame and nothing else.
    probeLog.Take();

    Frames(1);
    EXPECT_THAT(probeLog.Take(),
                ElementsAre("input", "Late.Start", "Host.FixedUpdate", "Late.FixedUpdate",
                            "physics", "seq:physics", "Host.Update", "Late.Update", "seq:time",
                            "Host.LateUpdate", "Late.LateUpdate", "draw", "audio", "seq:endOfFrame",
                            "Doomed.OnDisable", "Doomed.OnDestroy"))
        << "an object destroyed before the frame gets no per-frame handlers";
}

// Modules are added in a jumbled order, with two in the same phase, to separate the sorting by
// phase from the order of adding within one.
TEST_F(FrameOrder, ModulesRunInPhaseOrderWhateverOrderTheyWereAddedIn) {
    std::vector<std::string> calls;
    // The phases decide the expected order: input, the two recorders, physics, draw, audio.
    PhaseModule audio(calls, "audio", ModulePhase::Audio);
    PhaseModule draw(calls, "draw", ModulePhase::Draw);
    PhaseModule physics(calls, "physics", ModulePhase::Physics);
    PhaseModule recorder(calls, "recorder", ModulePhase::InputRecord);
    PhaseModule input(calls, "input", ModulePhase::Input);
    PhaseModule rewind(calls, "rewind", ModulePhase::InputRecord);
    // Recorder is added before rewind, and that is the order the two keep inside their shared
    // phase.
    for (PhaseModule* m : {&audio, &recorder, &draw, &physics, &input, &rewind})
        ASSERT_TRUE(engine.AddModule(*m));
    // One and a half frames of time leave a margin on both sides, so rounding cannot turn the
    // single step into none or two.
    Frames(1, 1.5 * kFrame); // one fixed step
    EXPECT_THAT(calls, ElementsAre("input.BeginFrame", "recorder.BeginFrame", "rewind.BeginFrame",
                                   "physics.BeginFrame", "draw.BeginFrame", "audio.BeginFrame",
                                   "input.FixedStep", "recorder.FixedStep", "rewind.FixedStep",
                                   "physics.FixedStep", "draw.FixedStep", "audio.FixedStep",
                                   "input.Draw", "recorder.Draw", "rewind.Draw", "physics.Draw",
                                   "draw.Draw", "audio.Draw", "input.AudioUpkeep",
                                   "recorder.AudioUpkeep", "rewind.AudioUpkeep",
                                   "physics.AudioUpkeep", "draw.AudioUpkeep", "audio.AudioUpkeep"))
        << "by phase; within one, in the order added";

    // Taken out and added again, a module goes back to its phase's place (the last of it).
    engine.RemoveModule(recorder);
    // Both are out now. Adding the recorder back before input shows that input still goes first by
    // phase, while rewind, which stayed in, now precedes the recorder.
    engine.RemoveModule(input);
    ASSERT_TRUE(engine.AddModule(recorder));
    ASSERT_TRUE(engine.AddModule(input));
    // Leaves only the hooks called by the scene load below.
    calls.clear();
    sl::test::TempTree files;
    // An empty object list is enough, as the hook concerns the change of scene and not its
    // contents.
    files.Write("empty.json", R"({"objects": []})");
    ASSERT_TRUE(engine.LoadSceneFile(files.Path("empty.json")));
    EXPECT_THAT(calls, ElementsAre("input.BeforeSceneAdopt", "rewind.BeforeSceneAdopt",
                                   "recorder.BeforeSceneAdopt", "physics.BeforeSceneAdopt",
                                   "draw.BeforeSceneAdopt", "audio.BeforeSceneAdopt"));
}

TEST_F(FrameOrder, AModuleAddedTwiceOrWithNoPhaseIsRefusedWithOneLine) {
    std::vector<std::string> calls, errors;
    // Keeps errors only, so other log lines cannot upset the count of two.
    Log::SetSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    PhaseModule physics(calls, "physics", ModulePhase::Physics);
    // The value 200 names no phase, so the engine has no place in the frame to put this module.
    PhaseModule stray(calls, "stray", static_cast<ModulePhase>(200));
    EXPECT_TRUE(engine.AddModule(physics));
    EXPECT_FALSE(engine.AddModule(physics));
    EXPECT_FALSE(engine.AddModule(stray));
    // Reset before the first ASSERT, which may return early and would leave the sink holding
    // references to dead locals.
    Log::SetSink({});
    ASSERT_EQ(errors.size(), 2u) << "one line each";
    EXPECT_THAT(errors[0], HasSubstr("physics module added a second time"));
    EXPECT_THAT(errors[1], HasSubstr("no phase of the frame (200)"));
    Frames(1, 1.5 * kFrame); // one fixed step
    // The refused second adding must not leave a duplicate entry, which would step the module
    // twice.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "physics.FixedStep"), 1) << "once a step";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "stray.FixedStep"), 0);
}

// Fixed steps depend on how much scaled time has built up, while Update runs once a frame whatever
// its length.
TEST_F(FrameOrder, FixedStepsFollowTheAccumulatedScaledTime) {
    probeLog.Take();
    // A single frame three times the usual length has to catch up with three steps.
    Frames(1, 3 * kFrame);
    auto lines = probeLog.Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Host.FixedUpdate"), 3);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Host.Update"), 1);

    // At scale 0 no time builds up, so four frames give no fixed step but still four Updates.
    engine.GetClock().SetTimeScale(0);
    Frames(4);
    lines = probeLog.Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Host.FixedUpdate"), 0) << "a stopped clock";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Host.Update"), 4);
}

TEST_F(FrameOrder, BehavioursMadeDuringUpdateStartNextFrame) {
    struct Spawner : Behaviour {
        SL_COMPONENT(Spawner, Behaviour)
    public:
        void Update() override {
            // The flag limits it to one object, or each later frame would add another.
            if (!spawned)
                gameObject().GetScene().CreateObject("Spawned").AddComponent<sl::test::Probe>();
            spawned = true;
        }
        bool spawned = false;
    };
    scene.CreateObject("Spawner").AddComponent<Spawner>();
    Frames(1);
    auto lines = probeLog.Take();
    // The new object is left out of the Update walk that was under way when it was made.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Spawned.Update"), 0);
    Frames(1);
    lines = probeLog.Take();
    // Its Start comes before every other logged handler of the second frame. Spawner itself writes
    // nothing to the log.
    EXPECT_EQ(lines[0], "Spawned.Start");
}

TEST_F(FrameOrder, FocusChangesReachTheBehavioursOfActiveObjectsEnabledOrNot) {
    GameObject& off = scene.CreateObject("Off");
    // Only the component is disabled here; its object stays active, so it still hears of focus
    // changes.
    off.AddComponent<sl::test::Probe>().SetEnabled(false);
    // Here the object itself is inactive, which keeps the message away even though the component
    // is enabled.
    scene.CreateObject("Hidden").AddComponent<sl::test::Probe>().gameObject().SetActive(false);
    probeLog.Take();
    engine.SetFocus(false);
    // Repeating the current state is no change and adds no lines.
    engine.SetFocus(false);
    engine.SetFocus(true);
    EXPECT_THAT(probeLog.Take(), ElementsAre("Host.OnFocus(false)", "Off.OnFocus(false)",
                                             "Host.OnFocus(true)", "Off.OnFocus(true)"));
}

TEST_F(FrameOrder, AClassSeenForTheFirstTimeDuringTheWalkIsSafe) {
    // Each class below gets its registry only when the first one is made, inside Update.
    struct Fresh : Behaviour {
        SL_COMPONENT(Fresh, Behaviour)
    };
    struct Maker : Behaviour {
        SL_COMPONENT(Maker, Behaviour)
    public:
        void Update() override {
            // The first Maker's Update creates the first Fresh while the Makers are still being
            // walked, so the walk must survive a new registry appearing under it.
            if (!made) gameObject().AddComponent<Fresh>();
            made = true;
        }
        bool made = false;
    };
    for (int i = 0; i < 3; ++i)
        scene.CreateObject("Maker").AddComponent<Maker>();
    // The second frame runs with the new class already known; the flag keeps the total at three
    // instead of six.
    Frames(2);
    EXPECT_EQ(scene.FindAll<Fresh>().size(), 3u);
}

namespace {

// A class with an Update only, one that inherits it, and a subclass that declares nothing of
// its own but adds a LateUpdate.
struct Walker : Behaviour {
    SL_COMPONENT(Walker, Behaviour)
public:
    void Update() override { Note("Update"); }
    void Note(const char* what) const {
        // The log pointer may be null, and then nothing is written.
        if (sl::test::Probe::log) sl::test::Probe::log->push_back(Name() + "." + what);
    }
};
// Has no Update of its own, so it is called only if an inherited handler counts.
struct InheritsUpdate : Walker {
    SL_COMPONENT(InheritsUpdate, Walker)
};
// Without SL_COMPONENT it has no declaration of its own, yet its LateUpdate has to be found
// although Walker has none.
struct UndeclaredLate : Walker {
    void LateUpdate() override { Note("LateUpdate"); }
};

} // namespace

// The objects are of four different classes, so keeping creation order means the walk is not
// grouped by class.
TEST_F(FrameOrder, EachWalkSkipsTheBehavioursWithoutItsHandlerAndKeepsCreationOrder) {
    scene.CreateObject("Walker").AddComponent<Walker>();
    scene.CreateObject("Probe").AddComponent<sl::test::Probe>();
    scene.CreateObject("Inherits").AddComponent<InheritsUpdate>();
    scene.CreateObject("Undeclared").AddComponent<UndeclaredLate>();
    // Uses up the Start calls; the frame after it holds per-frame handlers only.
    Frames(1);
    probeLog.Take();
    Frames(1);
    EXPECT_THAT(probeLog.Take(),
                ElementsAre("Host.FixedUpdate", "Probe.FixedUpdate", "Host.Update", "Walker.Update",
                            "Probe.Update", "Inherits.Update", "Undeclared.Update",
                            "Host.LateUpdate", "Probe.LateUpdate", "Undeclared.LateUpdate"));
    // The list is checked directly because an empty inherited LateUpdate called on Walker would
    // leave no trace in the log.
    const auto& late = scene.Runners(FrameHandler::LateUpdate);
    EXPECT_EQ(std::count_if(late.begin(), late.end(),
                            [](const Component* c) { return c->Name() == "Walker"; }),
              0)
        << "a class without the handler is not walked";
}
