#pragma once
// Writes live play as scripted input: every frame, the input layer's buttons that went down or
// up, its axes that changed, the engine keys that went down or up, and focus changes. Added after
// the input system, so it sees the frame's finished state; replaying the result gives the same run.
// Given a stream, it writes each frame's lines there at once, so a recording outlives a crash
// and a reader can follow live play frame by frame.

#include "platform/base/EngineModule.h"
#include "platform/input/InputScript.h"

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sl {

class ModuleHost;
class InputSystem;

class InputRecorder : public EngineModule {
public:
    InputRecorder(ModuleHost& host, const InputSystem& input, std::ostream* live = nullptr);

    ModulePhase Phase() const override { return ModulePhase::InputRecord; }
    void BeginFrame() override;
    const std::vector<InputEvent>& Events() const { return m_events; }
    /// The recording as script text.
    std::string Text() const { return InputScript::Format(m_events); }

private:
    ModuleHost& m_host;
    const InputSystem& m_input;
    std::ostream* m_live;
    std::map<std::string, float, std::less<>> m_axes;
    // The layer's names in order, taken again only when it knows more of them.
    std::set<std::string, std::less<>> m_buttonNames, m_axisNames;
    std::vector<InputEvent> m_events;
    bool m_focus = true;
};

} // namespace sl
