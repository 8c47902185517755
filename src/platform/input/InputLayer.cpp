/*
 * Turns raw device state and scripted values into named buttons and axes. Update recomputes each
 * entry of the two name tables once a frame, and the getters then only compare stored values, so
 * reads within a frame agree. Script calls leave their values in the same entries for the next
 * Update to merge. Capture packs the result by slot, and Override, which must come after Update,
 * puts such a record back in its place.
 */
#include "platform/input/InputLayer.h"

#include "platform/base/Log.h"

#include <algorithm>
#include <cmath>

namespace sl {
namespace {

// A source file's path from the source tree's root.
std::string_view SourcePath(std::string_view file) {
    // The slash belongs to the prefix, so the result starts without one; a path outside the tree
    // comes back whole.
    constexpr std::string_view kRoot = SL_SOURCE_DIR "/";
    return file.starts_with(kRoot) ? file.substr(kRoot.size()) : file;
}

// Whether `name` is new to `reported`; it is in it from now on.
bool FirstTime(std::set<std::string, std::less<>>& reported, std::string_view name) {
    // The set compares without building a string, so a name seen before costs no allocation.
    if (reported.contains(name)) return false;
    reported.emplace(name);
    return true;
}

std::string Describe(CallSite where) {
    return "read at " + std::string(SourcePath(where.file)) + ":" + std::to_string(where.line);
}

std::string Describe(std::optional<uint64_t> frame) {
    return frame ? "scripted for frame " + std::to_string(*frame) : "scripted";
}

} // namespace

InputLayer::InputLayer(Bindings bindings) {
    SetBindings(std::move(bindings));
}

// The bindings are stored before the tables bind, because both bind from the stored copy and the
// argument has been moved from.
void InputLayer::SetBindings(Bindings bindings) {
    m_bindings = std::move(bindings);
    m_buttons.Bind(m_bindings.buttons);
    m_axes.Bind(m_bindings.axes);
}

void InputLayer::ReportKeyboardAxis(std::string_view name, CallSite where) const {
    if (FirstTime(m_unknownKeyAxes, name))
        Log::Warning("input: the keyboard has no axis \"" + std::string(name) +
                     "\", only \"Horizontal\" (" + Describe(where) + ")");
}

void InputLayer::ScriptButton(std::string_view name, bool down, std::optional<uint64_t> frame) {
    ButtonState& b =
        m_buttons.Intern(name, m_bindings.buttons, [frame] { return Describe(frame); });
    b.scripted = down;
    // Down then up before one update leaves `scripted` false but this flag true, so the tap still
    // reads as held for that update.
    b.scriptedTap |= down;
}

void InputLayer::ScriptAxis(std::string_view name, float value, std::optional<uint64_t> frame) {
    // Since 0 means no script value, a script cannot pin an axis at rest while a device moves it.
    m_axes.Intern(name, m_bindings.axes, [frame] { return Describe(frame); }).scripted =
        std::clamp(value, -1.0f, 1.0f);
}

// `held` stays as it is, so a button that only the script kept down reads as going up after the
// next Update.
void InputLayer::ClearScript() {
    for (ButtonState& b : m_buttons)
        b.scripted = b.scriptedTap = false;
    for (AxisState& a : m_axes)
        a.scripted = 0;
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
    // With a dead zone of 0.2, raw 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and raw -1 gives -1. With a
    // dead zone of 1 a raw value within -1..1 returns early, before the division by zero.
    const float magnitude = std::fabs(raw);
    if (magnitude <= dz) return 0;
    return std::copysign(std::min(1.0f, (magnitude - dz) / (1 - dz)), raw);
}

void InputLayer::Update(const KeyboardState& keys, const PadState& pad,
                        const std::set<std::string, std::less<>>& touchHeld) {
    for (ButtonState& b : m_buttons) {
        // Must come before `held` is recomputed. After an Override it takes the replayed value, so
        // the next edges follow what the game was shown.
        b.previous = b.held;
        b.held =
            b.scripted || b.scriptedTap || (b.binding && Pressed(*b.binding, keys, pad, touchHeld));
        // Cleared once used, so a tap lasts a single update.
        b.scriptedTap = false;
    }
    for (AxisState& axis : m_axes) {
        float device = 0;
        if (const auto& a = axis.binding) {
            // Opposite directions held together cancel to 0, which leaves the stick to decide.
            const float digital = (Pressed(a->positive, keys, pad, touchHeld) ? 1.0f : 0.0f) -
                                  (Pressed(a->negative, keys, pad, touchHeld) ? 1.0f : 0.0f);
            const float analog = a->padAxis ? PadAxisValue(pad.Axis(*a->padAxis)) : 0.0f;
            // The stronger source wins and a tie goes to the keys: a stick at 0.5 loses to a held
            // key's 1, but beats no key at all.
            device = std::fabs(analog) > std::fabs(digital) ? analog : digital;
        }
        axis.value = axis.scripted != 0 ? axis.scripted : device;
    }
}

InputFrame InputLayer::Capture() const {
    InputFrame f;
    // A slot of -1 has no bit in the record. The 64-bit one matters, as shifting a plain int by 32
    // or more is undefined.
    for (const ButtonState& b : m_buttons)
        if (b.held && b.slot >= 0) f.held |= uint64_t{1} << b.slot;
    for (const AxisState& a : m_axes)
        if (a.slot >= 0) f.axes[static_cast<size_t>(a.slot)] = a.value;
    return f;
}

void InputLayer::Override(const InputFrame& frame, NameFilter live) {
    // `previous` is left alone, so down and up edges come from the replaced state. A name without
    // a slot that `live` does not accept reads up.
    for (ButtonState& b : m_buttons)
        if (!live || !live(b.name)) b.held = b.slot >= 0 && (frame.held >> b.slot & 1) != 0;
    for (AxisState& a : m_axes)
        if (!live || !live(a.name))
            a.value = a.slot >= 0 ? frame.axes[static_cast<size_t>(a.slot)] : 0.0f;
}

// Unlike Override, this calls the filter unchecked, so `keep` must not be null.
uint64_t InputLayer::ButtonSlots(NameFilter keep) const {
    uint64_t mask = 0;
    for (const ButtonState& b : m_buttons)
        if (b.slot >= 0 && keep(b.name)) mask |= uint64_t{1} << b.slot;
    return mask;
}

bool InputLayer::GetButton(std::string_view name, CallSite where) const {
    const ButtonState* b = m_buttons.Known(name, [where] { return Describe(where); });
    return b && b->held;
}

bool InputLayer::GetButtonDown(std::string_view name, CallSite where) const {
    const ButtonState* b = m_buttons.Known(name, [where] { return Describe(where); });
    // The edge compares the last two updates, so it stays true for repeated reads until the next
    // Update.
    return b && b->held && !b->previous;
}

bool InputLayer::GetButtonUp(std::string_view name, CallSite where) const {
    const ButtonState* b = m_buttons.Known(name, [where] { return Describe(where); });
    return b && !b->held && b->previous;
}

float InputLayer::GetAxis(std::string_view name, CallSite where) const {
    const AxisState* a = m_axes.Known(name, [where] { return Describe(where); });
    return a ? a->value : 0.0f;
}

std::set<std::string, std::less<>> InputLayer::ButtonNames() const {
    return m_buttons.Names();
}

std::set<std::string, std::less<>> InputLayer::AxisNames() const {
    return m_axes.Names();
}

} // namespace sl
