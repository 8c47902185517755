/*
 * Finds and changes what presses a control, addressed by a ControlId: a button, or one side of an
 * axis. SourcesOf resolves such an id to its PressSources, and the other functions go through it.
 * ApplyRemapped writes a player's choices into a set of bindings, and RecordChoice goes the other
 * way, keeping what differs from the defaults.
 */
#include "platform/input/ControlRemap.h"

#include "platform/base/Log.h"

#include <algorithm>
#include <utility>

namespace sl {
namespace {

template <class Found>
std::optional<ControlId> FindOwner(const Bindings& b, const ControlId& except, Found found) {
    // The ids come from `b` itself, so SourcesOf cannot return null here. Buttons are asked before
    // axes, and the first holder wins: with the default bindings, W asked for on behalf of Crouch
    // gives Jump.
    for (const ControlId& id : RemappableControls(b))
        if (!(id == except) && found(*SourcesOf(b, id))) return id;
    return std::nullopt;
}

template <class T>
bool Holds(const std::vector<T>& items, T item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

} // namespace

std::string ControlId::Label() const {
    if (side == 0) return name;
    return name + (side < 0 ? " -" : " +");
}

std::vector<ControlId> RemappableControls(const Bindings& b) {
    std::vector<ControlId> out;
    for (const auto& [name, sources] : b.buttons)
        out.push_back({name, 0});
    for (const auto& [name, axis] : b.axes) {
        out.push_back({name, -1});
        out.push_back({name, 1});
    }
    return out;
}

const PressSources* SourcesOf(const Bindings& b, const ControlId& control) {
    if (control.side == 0) {
        const auto it = b.buttons.find(control.name);
        return it == b.buttons.end() ? nullptr : &it->second;
    }
    const auto it = b.axes.find(control.name);
    if (it == b.axes.end()) return nullptr;
    return control.side < 0 ? &it->second.negative : &it->second.positive;
}

PressSources* SourcesOf(Bindings& b, const ControlId& control) {
    // Casting const away is allowed because `b` came in as a non-const reference; the lookup is
    // thus written once.
    return const_cast<PressSources*>(SourcesOf(std::as_const(b), control));
}

std::optional<ControlId> KeyOwner(const Bindings& b, Key key, const ControlId& except) {
    return FindOwner(b, except, [&](const PressSources& s) { return Holds(s.keys, key); });
}

std::optional<ControlId> PadOwner(const Bindings& b, PadButton button, const ControlId& except) {
    return FindOwner(b, except, [&](const PressSources& s) { return Holds(s.pad, button); });
}

Bindings ApplyRemapped(Bindings base, const std::vector<RemappedControl>& choices,
                       const std::string& where) {
    for (const RemappedControl& choice : choices) {
        PressSources* sources = SourcesOf(base, choice.control);
        if (!sources) {
            Log::Warning(where + ": no control '" + choice.control.Label() + "'; skipped");
            continue;
        }
        sources->keys = choice.keys;
        sources->pad = choice.pad;
    }
    return base;
}

void RecordChoice(std::vector<RemappedControl>& choices, const Bindings& now,
                  const Bindings& defaults, const ControlId& control) {
    // Erasing first keeps at most one choice per control, and also drops an old choice when `now`
    // no longer has the control or is back at the defaults.
    std::erase_if(choices, [&](const RemappedControl& c) { return c.control == control; });
    const PressSources* chosen = SourcesOf(now, control);
    if (!chosen) return;
    const PressSources* standard = SourcesOf(defaults, control);
    // The lists are compared in order, so the same keys in another order count as a choice. Touch
    // names are not compared, as a choice does not hold them.
    if (standard && standard->keys == chosen->keys && standard->pad == chosen->pad) return;
    choices.push_back({control, chosen->keys, chosen->pad});
}

} // namespace sl
