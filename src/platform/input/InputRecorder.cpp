/*
 * Compares the input system's state with what was last seen and appends an event for each
 * difference, stamped with the clock's frame count. Keys and buttons bring their own edges, while
 * focus and axes are compared with values kept here. The events pile up in memory, and with a
 * stream each frame's share is also written out.
 */
#include "platform/input/InputRecorder.h"

#include "platform/input/InputSystem.h"
#include "platform/time/Clock.h"
#include "platform/time/ModuleHost.h"

#include <ostream>

namespace sl {

InputRecorder::InputRecorder(ModuleHost& host, const InputSystem& input, std::ostream* live)
    : m_host(host), m_input(input), m_live(live) {}

void InputRecorder::BeginFrame() {
    const uint64_t frame = m_host.GetClock().FrameCount();
    const size_t before = m_events.size();
    auto add = [&](InputEvent::Kind kind, std::string name, float value = 0) {
        InputEvent e;
        e.frame = frame;
        e.kind = kind;
        e.name = std::move(name);
        e.value = value;
        m_events.push_back(std::move(e));
    };
    // The remembered focus starts as true, so a run that begins without focus records that in its
    // first frame.
    if (m_host.HasFocus() != m_focus) {
        m_focus = m_host.HasFocus();
        add(InputEvent::Kind::Focus, "");
        m_events.back().on = m_focus;
    }
    const KeyboardState& keys = m_input.Keys();
    for (int k = 0; k < kKeyCount; ++k) {
        const Key key = static_cast<Key>(k);
        if (keys.WentDown(key)) add(InputEvent::Kind::KeyDown, std::string(KeyName(key)));
        if (keys.WentUp(key)) add(InputEvent::Kind::KeyUp, std::string(KeyName(key)));
    }
    const InputLayer& layer = m_input.Layer();
    if (layer.ButtonCount() != m_buttonNames.size()) m_buttonNames = layer.ButtonNames();
    if (layer.AxisCount() != m_axisNames.size()) m_axisNames = layer.AxisNames();
    for (const std::string& name : m_buttonNames) {
        if (layer.GetButtonDown(name)) add(InputEvent::Kind::ButtonDown, name);
        if (layer.GetButtonUp(name)) add(InputEvent::Kind::ButtonUp, name);
    }
    for (const std::string& name : m_axisNames) {
        const float value = layer.GetAxis(name);
        // A new name starts at 0 here, so an axis at rest records nothing until it first moves.
        float& last = m_axes[name];
        if (value != last) add(InputEvent::Kind::Axis, name, value);
        last = value;
    }
    if (!m_live || m_events.size() == before) return;
    // Taken after the last push_back, since growing the vector would have invalidated an earlier
    // iterator; hence the index in `before`.
    const auto from = m_events.begin() + static_cast<std::ptrdiff_t>(before);
    *m_live << InputScript::Format({from, m_events.end()}) << std::flush;
}

} // namespace sl
