#include "player/ControlHint.h"

#include "platform/app/Application.h"
#include "platform/app/Trace.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TextWidth.h"

#include <algorithm>

namespace sl {

namespace {
// A hint keeps this far from the canvas's sides (on the GUI layer a unit is a canvas pixel).
constexpr float SIDE_MARGIN = 8;
constexpr float SMALLEST_SIZE = 8;

// The largest whole font size from `size` down to SMALLEST_SIZE at which `line` is at most
// `room` wide.
float FittingFontSize(const std::string& line, float size, float room) {
    while (size > SMALLEST_SIZE && TextWidth(line, size) > room)
        size -= 1;
    return size;
}

// The stretch of a row of canvas pixels around `y` (the height of a line of `size` either
// way) that keeps clear of the on-screen buttons in sight (on a phone: Rewind, Restart and
// Pause at the top right) and of the canvas's sides.
struct Span {
    float left, right;
};
Span ClearSpan(float y, float size) {
    const float w = static_cast<float>(Canvas::kWidth);
    Span span{SIDE_MARGIN, w - SIDE_MARGIN};
    const std::vector<TouchButton>* buttons = Input::TouchButtonsInSight();
    if (!buttons) return span;
    for (const TouchButton& b : *buttons) {
        if (b.rect.YMax() <= y - 1.5f * size || b.rect.YMin() >= y + 1.5f * size) continue;
        if (b.rect.x + b.rect.width / 2 > w / 2)
            span.right = std::min(span.right, b.rect.XMin() - SIDE_MARGIN);
        else
            span.left = std::max(span.left, b.rect.XMax() + SIDE_MARGIN);
    }
    return span;
}
} // namespace

std::string FillControls(std::string_view text,
                         const std::function<std::optional<std::string>(std::string_view)>& words,
                         std::vector<std::string>& unknown) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const size_t open = text.find('{', at);
        const size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, open - at);
        const std::string_view name = text.substr(open + 1, close - open - 1);
        if (const std::optional<std::string> said = words(name))
            out += *said;
        else {
            out += text.substr(open, close - open + 1);
            unknown.emplace_back(name);
        }
        at = close + 1;
    }
    return out;
}

void ControlHint::Awake() {
    m_writtenX = transform().LocalPosition().x;
    if (const TextLabel* label = GetComponent<TextLabel>()) {
        m_written = label->Text();
        m_writtenSize = label->FontSize();
    }
    Show();
}

void ControlHint::Update() {
    if (m_shown != Input::DeviceInUse() || m_bindingsShown != Input::BindingsVersion() ||
        m_besideButtons != (Input::TouchButtonsInSight() != nullptr))
        Show();
}

void ControlHint::Show() {
    TextLabel* label = GetComponent<TextLabel>();
    if (!label) return;
    std::vector<std::string> unknown;
    label->SetText(FillControls(m_written, &Input::ControlWords, unknown));
    // On the GUI layer a unit is a canvas pixel, from the canvas's centre, y up.
    const float centre = static_cast<float>(Canvas::kWidth) / 2;
    const Span span = ClearSpan(static_cast<float>(Canvas::kHeight) / 2 - transform().Position().y,
                                m_writtenSize);
    label->SetFontSize(FittingFontSize(label->Text(), m_writtenSize, span.right - span.left));
    Vec3 at = transform().LocalPosition();
    at.x = m_writtenX + (span.left + span.right) / 2 - centre;
    transform().SetLocalPosition(at);
    m_besideButtons = Input::TouchButtonsInSight() != nullptr;
    m_shown = Input::DeviceInUse();
    m_bindingsShown = Input::BindingsVersion();
    Trace::Event("hint", [&](TraceRecord& r) {
        r.Set("object", gameObject().Name()).Set("text", label->Text());
    });
    if (m_warned) return;
    m_warned = true;
    for (const std::string& name : unknown)
        Log::Warning("Hint " + gameObject().Name() + " of " + SceneManager::ActiveSceneName() +
                     ": no control {" + name + "}, shown as written");
}

} // namespace sl
