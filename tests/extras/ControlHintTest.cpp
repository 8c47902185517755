// A hint's text names the controls in the words of the device used last, switching as the
// player moves from the keyboard to a controller to the screen and back; an unknown name is
// shown as written with one warning line naming the level. Every level's hint fits the canvas
// in the words of each device.

#include "extras/ExtrasFixture.h"

#include "platform/base/Log.h"
#include "platform/data/Project.h"
#include "platform/input/EventInjector.h"
#include "platform/render/Canvas.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TextWidth.h"
#include "player/ControlHint.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace sl::test {
namespace {

TEST(FillControls, ReplacesKnownNamesAndKeepsTheRestAsWritten) {
    const auto words = [](std::string_view name) -> std::optional<std::string> {
        if (name == "Jump") return "Space";
        return std::nullopt;
    };
    std::vector<std::string> unknown;
    EXPECT_EQ(FillControls("{Jump} to jump, {Jump} again; {Fly} or {} or {Jump", words, unknown),
              "Space to jump, Space again; {Fly} or {} or {Jump");
    EXPECT_THAT(unknown, testing::ElementsAre("Fly", ""));
}

class HintDevices : public LiveExtrasScene {
public:
    HintDevices() : LiveExtrasScene(SL_FIXTURES_DIR "/player/project", "Level", 1) {
        Log::SetSink([this](LogLevel, std::string_view text) { log.emplace_back(text); });
        GameObject& o = engine.GetScene().CreateObject("Hint");
        label = &o.AddComponent<TextLabel>();
        label->SetText("Walk: {Horizontal}. Jump: {Jump}. {Fly}");
        o.AddComponent<ControlHint>();
        Frames(1);
    }
    ~HintDevices() override { Log::SetSink({}); }

    std::vector<std::string> log;
    TextLabel* label = nullptr;
};

TEST_F(HintDevices, NameTheControlsOfTheDeviceUsedLast) {
    EXPECT_EQ(label->Text(), "Walk: A / D. Jump: Space or W. {Fly}") << "the keyboard at start";
    const int pad = EventInjector::AttachPad();
    ASSERT_GE(pad, 0);
    Frames(2);
    press.Pad(pad, PadButton::A);
    EXPECT_EQ(label->Text(), "Walk: the left stick. Jump: (A). {Fly}");
    press.Finger(0.5f, 0.5f);
    EXPECT_EQ(label->Text(), "Walk: the < and > buttons. Jump: the ^ button. {Fly}");
    press.Key(Key::D);
    EXPECT_EQ(label->Text(), "Walk: A / D. Jump: Space or W. {Fly}");
    EventInjector::DetachPad(pad);

    const auto warnings = std::count_if(log.begin(), log.end(), [](const std::string& l) {
        return l.find("{Fly}") != std::string::npos;
    });
    EXPECT_EQ(warnings, 1) << testing::PrintToString(log);
    EXPECT_THAT(log, testing::Contains(testing::HasSubstr("Hint of Level")));
}

// The game's levels that show a hint. Every process of this program lists them, so the files
// are read whole (character by character, unoptimised, took most of its start).
std::vector<std::string> LevelsWithHints() {
    std::vector<std::string> levels;
    for (const SceneEntry& s : Project::Load(SL_SOURCE_DIR).scenes) {
        std::ifstream in(SL_SOURCE_DIR "/scenes/" + s.file);
        std::ostringstream file;
        file << in.rdbuf();
        const std::string text = file.str();
        if (s.file.starts_with("levels/") && text.find("\"ControlHint\"") != std::string::npos)
            levels.push_back(s.name);
    }
    return levels;
}

class LevelHint : public LiveExtrasScene, public testing::WithParamInterface<std::string> {
public:
    LevelHint() : LiveExtrasScene(SL_SOURCE_DIR, GetParam(), 1) {}

    const TextLabel* Label() {
        const ControlHint* hint = engine.GetScene().FindFirst<ControlHint>();
        return hint ? hint->gameObject().GetComponent<TextLabel>() : nullptr;
    }
    // The hint's line keeps a margin of 8 pixels from either side of the canvas.
    void ExpectItFits(const char* device) {
        const TextLabel* label = Label();
        ASSERT_NE(label, nullptr);
        EXPECT_LE(TextWidth(label->Text(), label->FontSize()), Canvas::kWidth - 16.0f)
            << device << ": " << label->Text() << " at " << label->FontSize();
    }
};

// The touch buttons' words are the longest: there a long hint is drawn smaller, and back on
// the keyboard it comes back to its own size.
TEST_P(LevelHint, FitsTheCanvasInTheWordsOfEachDevice) {
    ASSERT_NE(Label(), nullptr);
    const float written = Label()->FontSize();
    ExpectItFits("keyboard");
    const int pad = EventInjector::AttachPad();
    ASSERT_GE(pad, 0);
    Frames(2);
    press.Pad(pad, PadButton::B);
    ExpectItFits("controller");
    press.Finger(0.5f, 0.5f);
    ExpectItFits("touch");
    press.Key(Key::D);
    EXPECT_EQ(Label()->FontSize(), written) << "back on the keyboard";
    EventInjector::DetachPad(pad);
}

// Drawn over the game (a phone's screen), the buttons at the top right (Rewind, Restart, Pause)
// share the hint's row: the line moves left of them, smaller where it must, and comes back to
// the middle at its own size once they are not drawn.
TEST_P(LevelHint, KeepsClearOfTheOnScreenButtonsBesideIt) {
    ASSERT_NE(Label(), nullptr);
    const float written = Label()->FontSize();
    float firstButton = Canvas::kWidth;
    for (const TouchButton& b : input.Layer().GetBindings().touch)
        if (b.rect.YMin() < 60) firstButton = std::min(firstButton, b.rect.XMin());
    ASSERT_LT(firstButton, Canvas::kWidth / 2.0f + 250) << "the project's top-right buttons";
    input.SetTouchButtonsDrawn(true);
    Frames(1);
    const TextLabel* label = Label();
    const float centre = Canvas::kWidth / 2.0f + label->transform().Position().x;
    const float half = TextWidth(label->Text(), label->FontSize()) / 2;
    EXPECT_LE(centre + half, firstButton - 8) << label->Text() << " at " << label->FontSize();
    EXPECT_GE(centre - half, 8.0f) << label->Text();
    input.SetTouchButtonsDrawn(false);
    Frames(1);
    EXPECT_EQ(label->transform().Position().x, 0.0f);
    EXPECT_EQ(label->FontSize(), written);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelHint, testing::ValuesIn(LevelsWithHints()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

} // namespace
} // namespace sl::test
