// Animators: state timing, transitions on parameters and exit times, Play at a normalised
// time, keyed properties and events with their arguments.

#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/base/Log.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sl {
namespace {

/// Records the animation events it receives.
class EventSink : public Behaviour {
    // Sits on the same object as the Animator, which is where the clips' events are delivered.
    SL_COMPONENT(EventSink, Behaviour)
public:
    // Events name their function as text, so each method has to be registered under the name used
    // in the controller's "function" fields.
    static void Describe(TypeBuilder<EventSink>& b) {
        b.Message("Hit", &EventSink::Hit)
            .Message("Say", &EventSink::Say)
            .Message("Count", &EventSink::Count)
            .Message("Point", &EventSink::Point);
    }
    void Hit() { calls.push_back("Hit"); }
    void Say(const std::string& s) { calls.push_back("Say(" + s + ")"); }
    void Count(int n) { calls.push_back("Count(" + std::to_string(n) + ")"); }
    // Writes the name of the object the event's path led to, so the log shows whether "Arm/Hand"
    // was resolved.
    void Point(Ref<GameObject> o) { calls.push_back("Point(" + (o ? o->Name() : "none") + ")"); }
    std::vector<std::string> calls;
};

// Intro plays once for 1 s and then goes to Idle; Idle and Walk loop and swap on "Walking";
// any state goes to Dead when "Dead" is set. Walk runs at double speed.
const char* const kController = R"({
  "parameters": {"Walking": false, "Dead": false},
  "layers": [{
    "name": "Base", "default": "Intro",
    "states": {
      "Intro": {"clip": {"length": 1, "loop": false, "tracks": [
                  {"property": "position", "keys": [[0, [0, 0]], [1, [10, 20]]]}]}},
      "Idle": {"clip": {"length": 2, "events": [
                  {"time": 0, "function": "Hit"},
                  {"time": 0.5, "function": "Say", "string": "half"},
                  {"time": 1.5, "function": "Count", "int": 7},
                  {"time": 1.9, "function": "Point", "object": "Arm/Hand"}]}},
      "Walk": {"clip": {"length": 1, "tracks": [
                  {"property": "rotation", "keys": [[0, 0], [1, 360]]},
                  {"path": "Arm", "property": "active", "keys": [[0, true], [0.5, false]]},
                  {"path": "Arm/Hand", "property": "alpha", "keys": [[0, 1], [1, 0]]}]},
               "speed": 2},
      "Dead": {"clip": {"length": 1, "loop": false}}
    },
    "transitions": [
      {"from": "Intro", "to": "Idle", "exitTime": 1},
      {"from": "Idle", "to": "Walk", "when": {"Walking": true}},
      {"from": "Walk", "to": "Idle", "when": {"Walking": false}},
      {"from": "any", "to": "Dead", "when": {"Dead": true}}
    ]
  }]
})";

// Builds the tree Hero/Arm/Hand that the clip paths refer to, with the sink and the animator on
// Hero. The references are initialised in declaration order, so the engine and its scene have to
// come first.
class AnimatorTest : public testing::Test {
protected:
    AnimatorTest() {
        // Paths in the clips are relative to Hero: "Arm/Hand" is found only once both parents are
        // set, which is why this precedes SetController.
        arm.transform().SetParent(&object.transform());
        hand.transform().SetParent(&arm.transform());
        // The "alpha" track of Walk needs a sprite on Hand to write to.
        hand.AddComponent<SpriteRenderer>();
        animator.SetController(AnimatorController::Parse(kController, "hero.controller.json"));
    }

    Engine engine;
    Scene& scene = engine.GetScene();
    GameObject& object = scene.CreateObject("Hero");
    GameObject& arm = scene.CreateObject("Arm");
    GameObject& hand = scene.CreateObject("Hand");
    EventSink& sink = object.AddComponent<EventSink>();
    Animator& animator = object.AddComponent<Animator>();
};

// Time left over when an exit-time transition fires is spent in the next state, so a long tick
// loses nothing.
TEST_F(AnimatorTest, ExitTimeTransitionCarriesTheOvershoot) {
    EXPECT_EQ(animator.CurrentStateName(), "Intro");
    animator.Tick(0.5f);
    EXPECT_EQ(animator.CurrentStateName(), "Intro");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f);
    // Halfway between the keys (0, 0) and (10, 20) of the 1 s clip.
    EXPECT_EQ(object.transform().LocalPosition(), (Vec3{5, 10, 0}));
    // Reaches 1.25 s in Intro: the exit at 1 s leaves 0.25 s for Idle.
    animator.Tick(0.75f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.125f); // 0.25 s into a 2 s clip
    EXPECT_FLOAT_EQ(animator.GetCurrentStateLength(), 2);
}

TEST_F(AnimatorTest, BoolParametersDriveTransitionsAndSpeedShortensTheLength) {
    // Skips Intro, whose only way to Idle is its exit time.
    animator.Play("Idle");
    animator.SetBool("Walking", true);
    EXPECT_TRUE(animator.GetBool("Walking"));
    // The condition is looked at in Tick, not in SetBool, so the state changes only here.
    animator.Tick(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Walk");
    // The reported length is in playing time: a 1 s clip at speed 2 lasts 0.5 s.
    EXPECT_FLOAT_EQ(animator.GetCurrentStateLength(), 0.5f);
    animator.SetBool("Walking", false);
    animator.Tick(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    animator.SetBool("Dead", true); // from any state
    animator.Tick(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Dead");
    animator.Tick(0.1f); // a transition to the state it is in does not restart it
    // The tick that entered Dead left it at 0, unlike an exit-time transition, and this one adds
    // 0.1 s of a 1 s clip. A restart would give 0.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.1f);
    // An undeclared name is not added by setting it: it still reads as false afterwards.
    animator.SetBool("NoSuchParameter", true);
    EXPECT_FALSE(animator.GetBool("NoSuchParameter"));
}

TEST_F(AnimatorTest, PlayAtANormalisedTimeSamplesThereAtOnce) {
    // Has to be set before the tick below, or the Walk to Idle transition would fire at once.
    animator.SetBool("Walking", true);
    animator.Play("Walk", 0, 0.25f);
    // No Tick has run yet: Play itself applies the tracks. At 0.25 the rotation is 0.25 * 360 = 90
    // and the alpha 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(object.transform().LocalRotation(), 90);
    EXPECT_TRUE(arm.ActiveSelf());
    EXPECT_FLOAT_EQ(hand.GetComponent<SpriteRenderer>()->GetColor().a, 0.75f);
    animator.Tick(0.2f); // speed 2: 0.4 s of the clip
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.65f);
    // 0.25 + 0.4 = 0.65 of the clip, and 0.65 * 360 = 234.
    EXPECT_NEAR(object.transform().LocalRotation(), 234, 1e-3);
    // A bool track does not blend: it holds true until its key at 0.5 and false from there on.
    EXPECT_FALSE(arm.ActiveSelf());
    animator.Tick(0.25f); // wraps: 0.15 into the next pass
    // 0.65 + 2 * 0.25 = 1.15, so the looping clip stands at 0.15, which gives 54 degrees. The
    // active track is back before its 0.5 key, so Arm is switched on again.
    EXPECT_NEAR(object.transform().LocalRotation(), 54, 1e-3);
    EXPECT_TRUE(arm.ActiveSelf());
    // Neither an unknown state nor a layer index beyond the controller's single layer disturbs the
    // state being played.
    animator.Play("NoSuchState");
    animator.Play("Idle", 3);
    EXPECT_EQ(animator.CurrentStateName(), "Walk");
}

TEST_F(AnimatorTest, EventsCallNamedOperationsWithTheirArgumentOncePerPass) {
    animator.Play("Idle");
    // Covers 0 to 0.5 s with both ends included, so the events at 0 and at 0.5 both fire.
    animator.Tick(0.5f);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"Hit", "Say(half)"}));
    sink.calls.clear();
    // Moves from 0.5 to 1.95 s. The event at 0.5 fired in the last tick and must not fire again.
    animator.Tick(1.45f);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"Count(7)", "Point(Hand)"}));
    sink.calls.clear();
    // Moves from 1.95 s over the loop point to 1.95 s of the next pass, so the events come in the
    // order of the clip from its start.
    animator.Tick(2.0f); // a whole pass: each event once
    EXPECT_EQ(sink.calls,
              (std::vector<std::string>{"Hit", "Say(half)", "Count(7)", "Point(Hand)"}));
    sink.calls.clear();
    // 0.25 of the 2 s clip is 0.5 s, the time of "Say". "Hit" at 0 lies before the starting point
    // and is skipped.
    animator.Play("Idle", 0, 0.25f); // starting exactly on an event fires it
    animator.Tick(0.01f);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"Say(half)"}));
}

// Stays within the 1 s of Intro throughout, so the normalised time equals the seconds played and
// no transition interferes.
TEST_F(AnimatorTest, RunsWithTheFrameLoopAndStopsWhenDisabled) {
    engine.RunFrame(0.25); // a frame counts as at most a third of a second
    engine.RunFrame(0.25);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f);
    animator.SetEnabled(false);
    engine.RunFrame(0.25);
    // The frame ran, but a disabled animator gains no time from it.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f);
    animator.SetEnabled(true);
    engine.RunFrame(0.25);
    // Enabling resumes at 0.5 and does not restart the state or catch up on the missed frame.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.75f);
}

// Each case holds one fault in otherwise acceptable data, and the message has to lead a level
// author to the file and the spot.
TEST(AnimatorController, FaultsNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* mentions;
    } cases[] = {
        {R"({"layers": []})", "layers"},
        {R"({"layers": [{"states": {"A": {"clip": {"length": 0}}}}]})", "states.A.clip.length"},
        {R"({"layers": [{"states": {"A": {"clip": {}}}, "default": "B"}]})", "no state 'B'"},
        {R"({"layers": [{"states": {"A": {"clip": {"tracks": [{"property": "size", "keys": [[0, 1]]}]}}}}]})",
         "unknown property 'size'"},
        {R"({"layers": [{"states": {"A": {"clip": {}}}, "transitions": [{"from": "A", "to": "A", "when": {"Go": true}}]}]})",
         "no parameter 'Go'"},
        {R"({"layers": [{"states": {"A": {"clip": {}}}, "transitions": [{"from": "A", "to": "A"}]}]})",
         "transitions[0]"},
        {R"({"layers": [{"states": {"A": {"clip": "../clip.json"}}}]})", "inside assets/"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController::Parse(c.json, "a.controller.json");
            // Reached only when Parse returns, that is when it took the faulty data.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const LoadError& e) {
            // Copied so that both searches and the failure output use the same text.
            const std::string what = e.what();
            EXPECT_NE(what.find("a.controller.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
    }
}

TEST(AnimatorController, AMissingFileLogsOneErrorAndTheAnimatorStaysIdle) {
    // The sink below captures this by reference, so the sink is reset before the checks, which may
    // leave the test early.
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    EXPECT_EQ(AnimatorController::Load("anim/missing.controller.json"), nullptr);
    Log::SetSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("anim/missing.controller.json"), std::string::npos);
    // An animator that never got a controller has to accept Tick and Play without effect and
    // report a length of 0.
    Engine engine;
    Animator& a = engine.GetScene().CreateObject("A").AddComponent<Animator>();
    a.Tick(1);
    a.Play("Idle");
    EXPECT_EQ(a.GetCurrentStateLength(), 0);
}

} // namespace
} // namespace sl
