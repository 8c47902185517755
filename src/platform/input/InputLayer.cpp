#include "platform/input/InputLayer.h"

#include <algorithm>
#include <cmath>

namespace sl {

InputLayer::InputLayer(Bindings bindings) {
    SetBindings(std::move(bindings));
}

void InputLayer::SetBindings(Bindings bindings) {
    m_bindings = std::move(bindings);
    for (const auto& [name, sources] : m_bindings.buttons)
        Button(name);
    for (const auto& [name, axis] : m_bindings.axes)
        Axis(name);
}

InputLayer::ButtonState& InputLayer::Button(std::string_view name) {
    if (auto it = m_buttons.find(name); it != m_buttons.end()) return it->second;
    const int count = static_cast<int>(m_buttons.size());
    return m_buttons[std::string(name)] = {false, false, count < kRecordedButtons ? count : -1};
}

InputLayer::AxisState& InputLayer::Axis(std::string_view name) {
    if (auto it = m_axes.find(name); it != m_axes.end()) return it->second;
    const int count = static_cast<int>(m_axes.size());
    return m_axes[std::string(name)] = {0, count < kRecordedAxes ? count : -1};
}

void InputLayer::ScriptButton(std::string_view name, bool down) {
    if (down)
        m_scriptHeld.emplace(name);
    else if (auto it = m_scriptHeld.find(name); it != m_scriptHeld.end())
        m_scriptHeld.erase(it);
    Button(name);
}

void InputLayer::ScriptAxis(std::string_view name, float value) {
    m_scriptAxes[std::string(name)] = std::clamp(value, -1.0f, 1.0f);
    Axis(name);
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
    for (auto& [name, axis] : m_axes) {
        float device = 0;
        if (auto b = m_bindings.axes.find(name); b != m_bindings.axes.end()) {
            const AxisBinding& a = b->second;
            const float digital = (Pressed(a.positive, keys, pad, touchHeld) ? 1.0f : 0.0f) -
                                  (Pressed(a.negative, keys, pad, touchHeld) ? 1.0f : 0.0f);
            const float analog = a.padAxis ? PadAxisValue(pad.Axis(*a.padAxis)) : 0.0f;
            device = std::fabs(analog) > std::fabs(digital) ? analog : digital;
        }
        auto scripted = m_scriptAxes.find(name);
        axis.value =
            scripted != m_scriptAxes.end() && scripted->second != 0 ? scripted->second : device;
    }
}

InputFrame InputLayer::Capture() const {
    InputFrame f;
    for (const auto& [name, state] : m_buttons)
        if (state.held && state.slot >= 0) f.held |= uint64_t{1} << state.slot;
    for (const auto& [name, axis] : m_axes)
        if (axis.slot >= 0) f.axes[static_cast<size_t>(axis.slot)] = axis.value;
    return f;
}

void InputLayer::Override(const InputFrame& frame, const std::set<std::string, std::less<>>& live) {
    for (auto& [name, state] : m_buttons)
        if (!live.count(name)) state.held = state.slot >= 0 && (frame.held >> state.slot & 1) != 0;
    for (auto& [name, axis] : m_axes)
        if (!live.count(name))
            axis.value = axis.slot >= 0 ? frame.axes[static_cast<size_t>(axis.slot)] : 0.0f;
}

uint64_t InputLayer::ButtonSlots(bool (*keep)(const std::string& name)) const {
    uint64_t mask = 0;
    for (const auto& [name, state] : m_buttons)
        if (state.slot >= 0 && keep(name)) mask |= uint64_t{1} << state.slot;
    return mask;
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
    return it != m_axes.end() ? it->second.value : 0.0f;
}

std::set<std::string, std::less<>> InputLayer::ButtonNames() const {
    std::set<std::string, std::less<>> out;
    for (const auto& [name, state] : m_buttons)
        out.insert(name);
    return out;
}

std::set<std::string, std::less<>> InputLayer::AxisNames() const {
    std::set<std::string, std::less<>> out;
    for (const auto& [name, axis] : m_axes)
        out.insert(name);
    return out;
}

} // namespace sl
