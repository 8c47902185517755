#include "player/ControlHint.h"

#include "platform/app/Application.h"
#include "platform/app/Trace.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TextWidth.h"

namespace sl {

namespace {
// A hint keeps this far from the canvas's sides (on the GUI layer a unit is a canvas pixel).
constexpr float SIDE_MARGIN = 8;
constexpr float SMALLEST_SIZE = 8;

// The largest whole font size from `size` down to SMALLEST_SIZE at which `line` draws inside
// the canvas within the margins.
float FittingFontSize(const std::string& line, float size) {
    const float room = static_cast<float>(Canvas::kWidth) - 2 * SIDE_MARGIN;
    while (size > SMALLEST_SIZE && TextWidth(line, size) > room)
        size -= 1;
    return size;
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
    if (const TextLabel* label = GetComponent<TextLabel>()) {
        m_written = label->Text();
        m_writtenSize = label->FontSize();
    }
    Show();
}

void ControlHint::Update() {
    if (m_shown != Input::DeviceInUse() || m_bindingsShown != Input::BindingsVersion()) Show();
}

void ControlHint::Show() {
    TextLabel* label = GetComponent<TextLabel>();
    if (!label) return;
    std::vector<std::string> unknown;
    label->SetText(FillControls(m_written, &Input::ControlWords, unknown));
    label->SetFontSize(FittingFontSize(label->Text(), m_writtenSize));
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
