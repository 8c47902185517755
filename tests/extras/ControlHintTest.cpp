// A hint's text names the controls in the words of the device used last, switching as the
// player moves from the keyboard to a controller to the screen and back; an unknown name is
// shown as written with one warning line naming the level.

#include "extras/ExtrasFixture.h"

#include "platform/base/Log.h"
#include "platform/input/EventInjector.h"
#include "platform/render/TextLabel.h"
#include "player/ControlHint.h"

#include <gmock/gmock.h>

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

} // namespace
} // namespace sl::test
