#pragma once
// A hint that names the controls: the text of the label on its object may hold controls of
// the input layer in braces ("Jump: {Jump}", "walk: {Horizontal}"), shown in the words of the
// device the player used last, from the bindings in force, and shown again when that device
// or the bindings change (each showing writes a `hint` trace event with the text). An unknown name
// is written as it stands, with one warning line. A line that the words make too wide for the
// canvas (the touch buttons' words, a remapped control's many keys) is drawn smaller; while
// on-screen buttons are drawn beside its line it keeps clear of them, moved and smaller.

#include "platform/input/InputDevice.h"
#include "platform/scene/GameObject.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

class TextLabel;

/// `text` with each "{Name}" replaced by `words(Name)`; a name without words stays as it is
/// and is added to `unknown`.
std::string FillControls(std::string_view text,
                         const std::function<std::optional<std::string>(std::string_view)>& words,
                         std::vector<std::string>& unknown);

class ControlHint : public Behaviour {
    SL_COMPONENT(ControlHint, Behaviour)
public:
    void Awake() override;
    void Update() override;

    /// The text as the level wrote it.
    const std::string& Written() const { return m_written; }

private:
    void Show();

    std::string m_written;
    float m_writtenSize = 0;
    float m_writtenX = 0;
    bool m_besideButtons = false; // the line keeps clear of on-screen buttons in sight
    std::optional<InputDevice> m_shown;
    int m_bindingsShown = 0;
    bool m_warned = false;
};

} // namespace sl
