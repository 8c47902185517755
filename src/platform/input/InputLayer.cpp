#include "platform/input/InputLayer.h"

#include <algorithm>
#include <cmath>

namespace sl {

InputLayer::InputLayer(Bindings bindings) : m_bindings(std::move(bindings)) {
    for (const auto& [name, sources] : m_bindings.buttons)
        m_buttons[name];
    for (const auto& [name, axis] : m_bindings.axes)
        m_axes[name] = 0;
}

void InputLayer::ScriptButton(std::string_view name, bool down) {
    if (down)
        m_scriptHeld.emplace(name);
    else if (auto it = m_scriptHeld.find(name); it != m_scriptHeld.end())
        m_scriptHeld.erase(it);
    m_buttons.try_emplace(std::string(name));
}

void InputLayer::ScriptAxis(std::string_view name, float value) {
    m_scriptAxes[std::string(name)] = std::clamp(value, -1.0f, 1.0f);
    m_axes.try_emplace(std::string(name), 0.0f);
}

void InputLayer::ClearScript() {
    m_scriptHeld.clear();
    m_scriptAxes.clear();
}

bool InputLayer::Pressed(const PressSources& s, const KeyboardState& keys, const PadState& pad,
                         const std::set<std::string, std::less<>>& touchHeld) const {
    for (Key k : s.keys)
        if (keys.IsDown(k)) return true;
    for (PadButton b : s.pad)
        if (pad.IsDown(b)) return true;
    for (const std::string& t : s.touch)
        if (touchHeld.count(t)) return true;
    return false;
}

float InputLayer::PadAxisValue(float raw) const {
    // Rescaled past the dead zone, so a stick starts from 0 rather than jumping to it.
    const float dz = m_bindings.deadZone;
    const float magnitude = std::fabs(raw);
    if (magnitude <= dz) return 0;
    return std::copysign(std::min(1.0f, (magnitude - dz) / (1 - dz)), raw);
}

void InputLayer::Update(const KeyboardState& keys, const PadState& pad,
                        const std::set<std::string, std::less<>>& touchHeld) {
    for (auto& [name, state] : m_buttons) {
        state.previous = state.held;
        auto binding = m_bindings.buttons.find(name);
        const bool device =
            binding != m_bindings.buttons.end() && Pressed(binding->second, keys, pad, touchHeld);
        state.held = device || m_scriptHeld.count(name) > 0;
    }
    for (auto& [name, value] : m_axes) {
        float device = 0;
        if (auto b = m_bindings.axes.find(name); b != m_bindings.axes.end()) {
            const AxisBinding& a = b->second;
            const float digital = (Pressed(a.positive, keys, pad, touchHeld) ? 1.0f : 0.0f) -
                                  (Pressed(a.negative, keys, pad, touchHeld) ? 1.0f : 0.0f);
            const float analog = a.padAxis ? PadAxisValue(pad.Axis(*a.padAxis)) : 0.0f;
            device = std::fabs(analog) > std::fabs(digital) ? analog : digital;
        }
        auto scripted = m_scriptAxes.find(name);
        value = scripted != m_scriptAxes.end() && scripted->second != 0 ? scripted->second : device;
    }
}

InputFrame InputLayer::Capture() const {
    InputFrame f;
    for (const auto& [name, state] : m_buttons)
        if (state.held) f.held.push_back(name);
    for (const auto& [name, value] : m_axes)
        if (value != 0) f.axes.emplace_back(name, value);
    return f;
}

void InputLayer::Override(const InputFrame& frame, const std::set<std::string, std::less<>>& live) {
    for (auto& [name, state] : m_buttons)
        if (!live.count(name))
            state.held = std::binary_search(frame.held.begin(), frame.held.end(), name);
    for (const std::string& name : frame.held)
        if (!live.count(name) && !m_buttons.count(name)) m_buttons[name] = {true, false};
    for (auto& [name, value] : m_axes)
        if (!live.count(name)) value = 0;
    for (const auto& [name, value] : frame.axes)
        if (!live.count(name)) m_axes[name] = value;
}

bool InputLayer::GetButton(std::string_view name) const {
    auto it = m_buttons.find(name);
    return it != m_buttons.end() && it->second.held;
}

bool InputLayer::GetButtonDown(std::string_view name) const {
    auto it = m_buttons.find(name);
    return it != m_buttons.end() && it->second.held && !it->second.previous;
}

bool InputLayer::GetButtonUp(std::string_view name) const {
    auto it = m_buttons.find(name);
    return it != m_buttons.end() && !it->second.held && it->second.previous;
}

float InputLayer::GetAxis(std::string_view name) const {
    auto it = m_axes.find(name);
    return it != m_axes.end() ? it->second : 0.0f;
}

std::set<std::string, std::less<>> InputLayer::ButtonNames() const {
    std::set<std::string, std::less<>> out;
    for (const auto& [name, state] : m_buttons)
        out.insert(name);
    return out;
}

std::set<std::string, std::less<>> InputLayer::AxisNames() const {
    std::set<std::string, std::less<>> out;
    for (const auto& [name, value] : m_axes)
        out.insert(name);
    return out;
}

} // namespace sl
