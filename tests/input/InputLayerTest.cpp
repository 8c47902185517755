// The input layer's buttons and axes from keys, controller state, touch buttons and script.

#include "platform/input/InputLayer.h"
#include "platform/data/JsonDocument.h"
#include "platform/input/Bindings.h"

#include <gtest/gtest.h>

#include <functional>

namespace sl {
namespace {

using Touches = std::set<std::string, std::less<>>;

// Drives an InputLayer by hand, with no engine or event queue: a test changes the keyboard,
// controller, touch or script state, calls Frame(), and reads the buttons and axes that come out.
// Down and up are judged against the update before, so each step of a press needs its own Frame().
// Further tests cover KeyboardState's handling of taps, the capture and playback of a frame, and
// what Bindings accepts or refuses when parsing.
class InputLayerTest : public testing::Test {
protected:
    // The tests use these bindings rather than the game's defaults, so their numbers rest on the
    // dead zone of 0.2 given here. Names such as Crouch, Vertical and Rewind are left out, which
    // lets tests add them by script.
    InputLayer layer{Bindings::Parse(R"({
        "deadZone": 0.2,
        "buttons": {"Jump": {"keys": ["Space", "W"], "pad": ["A"], "touch": "JumpPad"}},
        "axes": {"Horizontal": {"negative": {"keys": ["A"], "pad": ["DPadLeft"]},
                                "positive": {"keys": ["D"], "touch": ["Right"]},
                                "padAxis": "LeftX"}},
        "touch": [{"name": "JumpPad", "rect": [0, 0, 10, 10]}]})",
                                     "project.json")};
    KeyboardState keys;
    PadState pad;
    // The names of the touch buttons held now. Like the controller state it is a state and not a
    // list of events, so a name counts as held in every Frame() until a test takes it out.
    Touches touches;

    // The layer must read the keys before BeginFrame moves them on. The other way round, a key
    // pressed and released since the last call would already be up when Update looked at it.
    void Frame() {
        layer.Update(keys, pad, touches);
        keys.BeginFrame();
    }
};

TEST_F(InputLayerTest, ButtonIsHeldByAnySourceAndGoesDownOnce) {
    Frame();
    EXPECT_FALSE(layer.GetButton("Jump"));
    keys.Press(Key::Space);
    Frame();
    EXPECT_TRUE(layer.GetButton("Jump"));
    EXPECT_TRUE(layer.GetButtonDown("Jump"));
    pad.buttons.set(static_cast<size_t>(PadButton::A)); // a second source while held
    Frame();
    EXPECT_TRUE(layer.GetButton("Jump"));
    EXPECT_FALSE(layer.GetButtonDown("Jump"));
    // Both sources have to let go before the button goes up; with either one still held,
    // GetButtonUp would stay false.
    keys.Release(Key::Space);
    pad.buttons.reset();
    Frame();
    EXPECT_FALSE(layer.GetButton("Jump"));
    EXPECT_TRUE(layer.GetButtonUp("Jump"));
    touches.insert("JumpPad");
    Frame();
    EXPECT_TRUE(layer.GetButtonDown("Jump"));
    // Unknown names read as not held and as 0 instead of failing, so a misspelt name shows up only
    // as a control that does nothing.
    EXPECT_FALSE(layer.GetButton("Unknown"));
    EXPECT_EQ(layer.GetAxis("Unknown"), 0);
}

// Past the dead zone the stick is stretched to the full range again: 0.6 becomes (0.6 - 0.2) / (1
// - 0.2) = 0.5, and -1 stays -1. In the last row the stick gives -0.5 and the key 1; the larger
// size wins, where a sum would give 0.5.
TEST_F(InputLayerTest, AxisFromKeysPadAndStickWithDeadZone) {
    struct Case {
        const char* what;
        bool left, right;
        float stick;
        float expected;
    } cases[] = {
        {"nothing", false, false, 0, 0},
        {"left key", true, false, 0, -1},
        {"both keys cancel", true, true, 0, 0},
        {"stick inside the dead zone", false, false, 0.15f, 0},
        {"stick past the dead zone is rescaled", false, false, 0.6f, 0.5f},
        {"stick full left", false, false, -1, -1},
        {"the stronger source wins", false, true, -0.6f, 1},
    };
    for (const Case& c : cases) {
        // A fresh state drops the keys of the row before; the stick needs no reset because each
        // row writes it.
        keys = {};
        if (c.left) keys.Press(Key::A);
        if (c.right) keys.Press(Key::D);
        pad.axes[static_cast<size_t>(PadAxis::LeftX)] = c.stick;
        Frame();
        EXPECT_NEAR(layer.GetAxis("Horizontal"), c.expected, 1e-5) << c.what;
    }
    // The last row left the D key down and the stick at -0.6. Both are cleared so that the 1 below
    // can come only from the touch button.
    keys = {};
    pad = {};
    touches = {"Right"};
    Frame();
    EXPECT_EQ(layer.GetAxis("Horizontal"), 1);
}

TEST_F(InputLayerTest, ScriptedValuesStandUntilChanged) {
    layer.ScriptButton("Jump", true);
    // A scripted value skips the dead zone: it reads back as exactly -0.5, where a stick at -0.5
    // would give -0.375.
    layer.ScriptAxis("Horizontal", -0.5f);
    layer.ScriptButton("Extra", true); // a name without a binding still answers
    Frame();
    EXPECT_TRUE(layer.GetButtonDown("Jump"));
    EXPECT_TRUE(layer.GetButton("Extra"));
    EXPECT_EQ(layer.GetAxis("Horizontal"), -0.5f);
    Frame();
    EXPECT_TRUE(layer.GetButton("Jump"));
    EXPECT_FALSE(layer.GetButtonDown("Jump"));
    EXPECT_EQ(layer.GetAxis("Horizontal"), -0.5f);
    layer.ScriptButton("Jump", false);
    layer.ScriptAxis("Horizontal", 0); // back to the devices
    keys.Press(Key::D);
    Frame();
    EXPECT_TRUE(layer.GetButtonUp("Jump"));
    EXPECT_EQ(layer.GetAxis("Horizontal"), 1);
}

// A key or a scripted button that goes down and up before one update is held for that update
// and up at the next; a key let go and pressed again within a frame stays held.
TEST_F(InputLayerTest, APressLetGoWithinOneFrameIsHeldForIt) {
    struct Case {
        const char* what;
        std::function<void()> tap;
    } cases[] = {
        {"key",
         [this] {
             keys.Press(Key::Space);
             keys.Release(Key::Space);
         }},
        {"script",
         [this] {
             // The script's state is already false again when Update runs, so the layer has to
             // remember that a press came in between.
             layer.ScriptButton("Jump", true);
             layer.ScriptButton("Jump", false);
         }},
    };
    for (const Case& c : cases) {
        Frame();
        c.tap();
        Frame();
        EXPECT_TRUE(layer.GetButtonDown("Jump")) << c.what;
        Frame();
        EXPECT_TRUE(layer.GetButtonUp("Jump")) << c.what;
        Frame();
        EXPECT_FALSE(layer.GetButton("Jump")) << c.what;
    }
    // Here the key is held before the release, so the release and new press cancel out: neither an
    // up nor a down may be seen.
    keys.Press(Key::Space);
    Frame();
    keys.Release(Key::Space);
    keys.Press(Key::Space);
    Frame();
    EXPECT_TRUE(layer.GetButton("Jump"));
    EXPECT_FALSE(layer.GetButtonUp("Jump") || layer.GetButtonDown("Jump"));
}

TEST(KeyboardState, ATapReadsHeldForItsFrameAndUpTheNext) {
    KeyboardState keys;
    keys.Press(Key::Space);
    keys.Release(Key::Space);
    EXPECT_TRUE(keys.IsDown(Key::Space));
    EXPECT_TRUE(keys.WentDown(Key::Space));
    EXPECT_FALSE(keys.WentUp(Key::Space));
    // The release of a tap is put off until here, so the key goes up in the new frame, and the
    // BeginFrame after that clears the up mark.
    keys.BeginFrame();
    EXPECT_FALSE(keys.IsDown(Key::Space));
    EXPECT_TRUE(keys.WentUp(Key::Space));
    keys.BeginFrame();
    EXPECT_FALSE(keys.WentUp(Key::Space));

    // Tapped again before its frame ends: held on. Focus loss lets go of a tap at once.
    keys.Press(Key::A);
    keys.Release(Key::A);
    keys.Press(Key::A);
    keys.Press(Key::D);
    keys.Release(Key::D);
    keys.BeginFrame();
    EXPECT_TRUE(keys.IsDown(Key::A));
    EXPECT_FALSE(keys.IsDown(Key::D));
    keys.Press(Key::Escape);
    keys.Release(Key::Escape);
    keys.ReleaseAll();
    EXPECT_FALSE(keys.IsDown(Key::Escape));
    EXPECT_FALSE(keys.IsDown(Key::A));
    // The put-off release of Escape must leave nothing behind that could bring the key back at the
    // next frame.
    keys.BeginFrame();
    EXPECT_FALSE(keys.IsDown(Key::Escape));
}

// What a frame record holds plays back as the same controls, also for names the script added
// after the bindings; names marked live keep what the devices say.
TEST_F(InputLayerTest, ACapturedFramePlaysBackTheSameControls) {
    layer.ScriptButton("Crouch", true);
    layer.ScriptAxis("Vertical", -0.5f);
    keys.Press(Key::Space);
    pad.axes[static_cast<size_t>(PadAxis::LeftX)] = 0.6f;
    Frame();
    const InputFrame captured = layer.Capture();
    const float horizontal = layer.GetAxis("Horizontal");
    ASSERT_GT(horizontal, 0);

    // Script, key and stick are all let go, so whatever reads as held after Override can come only
    // from the record. Two frames are needed: after one, the frame before would still have Jump
    // held, and Override would show no down.
    layer.ClearScript();
    keys.Release(Key::Space);
    pad = {};
    Frame();
    Frame();
    ASSERT_FALSE(layer.GetButton("Jump"));
    layer.Override(captured);
    EXPECT_TRUE(layer.GetButton("Jump"));
    EXPECT_TRUE(layer.GetButtonDown("Jump")) << "down against the frame before";
    EXPECT_TRUE(layer.GetButton("Crouch"));
    EXPECT_FLOAT_EQ(layer.GetAxis("Horizontal"), horizontal);
    EXPECT_FLOAT_EQ(layer.GetAxis("Vertical"), -0.5f);

    Frame();
    // The function returns true for names to leave live. Jump and Horizontal therefore keep the
    // idle devices' values, while Crouch is still taken from the record.
    layer.Override(captured,
                   [](const std::string& name) { return name == "Jump" || name == "Horizontal"; });
    EXPECT_FALSE(layer.GetButton("Jump")) << "live: as the devices say";
    EXPECT_EQ(layer.GetAxis("Horizontal"), 0);
    EXPECT_TRUE(layer.GetButton("Crouch"));

    // An empty record does not mean "no change": it lets go of the buttons and sets the axes to 0.
    layer.Override(InputFrame{});
    EXPECT_FALSE(layer.GetButton("Crouch"));
    EXPECT_EQ(layer.GetAxis("Vertical"), 0);
}

TEST_F(InputLayerTest, ButtonSlotsPickTheNamesAsked) {
    layer.ScriptButton("Rewind", true);
    Frame();
    // The result is a bit mask with a bit for each button whose name the function accepts.
    // Capture().held uses the same bits, so the mask can pick buttons out of a record. Rewind has
    // a bit although only the script named it.
    const uint64_t rewind = layer.ButtonSlots([](const std::string& n) { return n == "Rewind"; });
    const uint64_t jump = layer.ButtonSlots([](const std::string& n) { return n == "Jump"; });
    EXPECT_EQ(layer.Capture().held, rewind);
    EXPECT_NE(rewind, 0u);
    EXPECT_NE(jump, 0u);
    EXPECT_EQ(rewind & jump, 0u);
}

TEST(Bindings, DefaultsCoverTheGamesControls) {
    const Bindings b = Bindings::Defaults();
    for (const char* name :
         {"Jump", "Crouch", "Contract", "ExpandUp", "ExpandDown", "ExpandLeft", "ExpandRight"})
        EXPECT_EQ(b.buttons.count(name), 1u) << name;
    EXPECT_EQ(b.axes.count("Horizontal"), 1u);
    // Buttons refer to touch buttons by name alone, so a misspelt name would parse and leave the
    // control with nothing on screen to press.
    for (const auto& [name, sources] : b.buttons)
        for (const std::string& t : sources.touch) {
            bool drawn = false;
            for (const TouchButton& button : b.touch)
                drawn |= button.name == t;
            EXPECT_TRUE(drawn) << name << " names touch button " << t;
        }
}

TEST(Bindings, FaultsNameTheFileAndTheField) {
    // The canvas is 640 x 360, so a button at x 630 with width 20 ends at 650 and is refused, as
    // is one of width 0. A dead zone of 1 would leave no range to stretch, since the rescaling
    // divides by 1 minus the dead zone.
    struct Case {
        const char* json;
        const char* mentions;
    } cases[] = {
        {R"({"buttons": {"Jump": {"keys": ["Spacebar"]}}})", "bindings.buttons.Jump.keys"},
        {R"({"buttons": {"Jump": {"pad": ["Z"]}}})", "unknown controller button 'Z'"},
        {R"({"axes": {"Horizontal": {"padAxis": "Sideways"}}})", "padAxis"},
        {R"({"touch": [{"name": "J", "rect": [1, 2, 3]}]})", "touch[0].rect"},
        // A label is drawn at half its button's height: one of 1e30 pixels is no size at all.
        {R"({"touch": [{"name": "J", "rect": [0, 0, 40, 1e30]}]})",
         "touch[0].rect: must lie inside"},
        {R"({"touch": [{"name": "J", "rect": [630, 0, 20, 20]}]})",
         "touch[0].rect: must lie inside"},
        {R"({"touch": [{"name": "J", "rect": [10, 10, 0, 20]}]})",
         "touch[0].rect: must lie inside"},
        {R"({"deadZone": 1})", "deadZone"},
        {R"({"buttons": {"Jump": {"mouse": true}}})", "unknown field"},
        {R"({"keyboard": {}})", "keyboard"},
    };
    for (const Case& c : cases) {
        try {
            Bindings::Parse(c.json, "project.json");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const LoadError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("project.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
            // Messages must fit on one line, even when the fault lies deep inside the JSON.
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
}

} // namespace
} // namespace sl
