/*
 * Builds the text that tells a player what to press. ControlWords looks a name up among the
 * buttons, then the axes, and RemapWords does the same for a single ControlId; both end in
 * PressWords, which picks the list for the device and joins its entries with "or". On-screen
 * buttons are named by their labels, with a word for their position where labels repeat. An empty
 * string means "nothing on this device" throughout the helpers, and the two public lookups treat
 * it differently: ControlWords falls back to the control's name, RemapWords passes it on.
 */
#include "platform/input/ControlWords.h"

#include <algorithm>
#include <array>

namespace sl {

std::string KeyWords(Key key) {
    switch (key) {
    case Key::Left:
        return "Left arrow";
    case Key::Right:
        return "Right arrow";
    case Key::Up:
        return "Up arrow";
    case Key::Down:
        return "Down arrow";
    case Key::Escape:
        return "Esc";
    case Key::Return:
        return "Enter";
    case Key::Minus:
        return "-";
    case Key::Equals:
        return "=";
    case Key::KeypadMinus:
        return "keypad -";
    case Key::KeypadPlus:
        return "keypad +";
    case Key::LeftShift:
    case Key::LeftCtrl:
    case Key::LeftAlt:
        // Cuts the four letters of "Left" off the key's name to put the side in front as a word of
        // its own; the right-hand keys below lose five.
        return "left " + std::string(KeyName(key).substr(4));
    case Key::RightShift:
    case Key::RightCtrl:
    case Key::RightAlt:
        return "right " + std::string(KeyName(key).substr(5));
    default:
        break;
    }
    const std::string_view name = KeyName(key);
    // A name that begins with "Num" loses those three letters; others are shown as they are.
    return std::string(name.starts_with("Num") ? name.substr(3) : name);
}

std::string PadWords(PadButton button) {
    // Indexed by the value of the PadButton, so the entries must stay in the order of that enum.
    // An entry left out at the end would not stop the build: the array would hold an empty string
    // there.
    static constexpr std::array<std::string_view, kPadButtonCount> kWords = {"(A)",
                                                                             "(B)",
                                                                             "(X)",
                                                                             "(Y)",
                                                                             "Back",
                                                                             "Guide",
                                                                             "Start",
                                                                             "left stick press",
                                                                             "right stick press",
                                                                             "left shoulder",
                                                                             "right shoulder",
                                                                             "d-pad up",
                                                                             "d-pad down",
                                                                             "d-pad left",
                                                                             "d-pad right"};
    return std::string(kWords[static_cast<size_t>(button)]);
}

namespace {

std::string StickWords(PadAxis axis) {
    switch (axis) {
    case PadAxis::LeftX:
    case PadAxis::LeftY:
        return "the left stick";
    case PadAxis::RightX:
    case PadAxis::RightY:
        return "the right stick";
    case PadAxis::TriggerLeft:
        return "the left trigger";
    default:
        return "the right trigger";
    }
}

// A stick pushed one way (y is positive upwards) or a trigger pulled; a trigger has no
// negative side.
std::string StickSideWords(PadAxis axis, int side) {
    switch (axis) {
    case PadAxis::LeftX:
        return side < 0 ? "left stick left" : "left stick right";
    case PadAxis::LeftY:
        return side < 0 ? "left stick down" : "left stick up";
    case PadAxis::RightX:
        return side < 0 ? "right stick left" : "right stick right";
    case PadAxis::RightY:
        return side < 0 ? "right stick down" : "right stick up";
    case PadAxis::TriggerLeft:
        return side < 0 ? "" : "left trigger";
    default:
        return side < 0 ? "" : "right trigger";
    }
}

template <class T, class Words>
std::string Either(const std::vector<T>& items, Words words) {
    // `out` is still empty at the first item, so " or " goes between items and not before them:
    // Space and W give "Space or W".
    std::string out;
    for (const T& item : items)
        out += (out.empty() ? "" : " or ") + words(item);
    return out;
}

// An on-screen button's label, told apart from others with the same label by where it sits
// among them (the upper, lower, left or right one).
std::string TouchLabel(const Bindings& b, const TouchButton& button) {
    const std::string label = button.label.empty() ? button.name : button.label;
    std::vector<const TouchButton*> same;
    // Collects the buttons that share this label, this one included, so fewer than two means that
    // the label is clear by itself.
    for (const TouchButton& t : b.touch)
        if (t.label == button.label) same.push_back(&t);
    if (same.size() < 2) return label;
    // True when this button alone has the least (or greatest) value; a tie with another gives
    // false. The button is left out of the comparison by its address, so `button` must be an
    // element of `b.touch`: a copy would tie with its own original.
    const auto only = [&](auto key, bool least) {
        const float mine = key(button);
        return std::none_of(same.begin(), same.end(), [&](const TouchButton* t) {
            return t != &button && (least ? key(*t) <= mine : key(*t) >= mine);
        });
    };
    const auto y = [](const TouchButton& t) { return t.rect.y; };
    const auto x = [](const TouchButton& t) { return t.rect.x; };
    // Height is tried before left and right. Of the four default "+" buttons, ExpandUp at y 152 is
    // "upper" and ExpandDown at y 240 is "lower"; ExpandLeft and ExpandRight tie at y 196, so x
    // decides, with 504 the "left" one and 592 the "right" one. A button that stands out in no
    // direction keeps the plain label.
    if (only(y, true)) return "upper " + label;
    if (only(y, false)) return "lower " + label;
    if (only(x, true)) return "left " + label;
    if (only(x, false)) return "right " + label;
    return label;
}

std::string TouchLabels(const Bindings& b, const std::vector<std::string>& names) {
    return Either(names, [&](const std::string& name) {
        for (const TouchButton& t : b.touch)
            if (t.name == name) return TouchLabel(b, t);
        // A name without an on-screen button is shown as it is written in the bindings.
        return name;
    });
}

std::string AxisWords(const Bindings& b, const AxisBinding& axis, InputDevice device) {
    // Handled apart because PressWords would wrap each side in its own "the ... button". Both
    // sides are needed for the sentence; with the defaults, Horizontal gives "the < and >
    // buttons".
    if (device == InputDevice::Touch) {
        if (axis.negative.touch.empty() || axis.positive.touch.empty()) return "";
        return "the " + TouchLabels(b, axis.negative.touch) + " and " +
               TouchLabels(b, axis.positive.touch) + " buttons";
    }
    std::string sides = PressWords(b, axis.negative, device);
    const std::string positive = PressWords(b, axis.positive, device);
    if (!sides.empty() && !positive.empty()) sides += " / " + positive;
    // The stick comes first and the pad buttons, if any, follow. The default Horizontal has no pad
    // buttons, so a controller gives just "the left stick", while the keyboard gives "A / D".
    if (device == InputDevice::Controller && axis.padAxis)
        return StickWords(*axis.padAxis) + (sides.empty() ? "" : " or " + sides);
    return sides;
}

} // namespace

std::string PressWords(const Bindings& b, const PressSources& s, InputDevice device) {
    switch (device) {
    case InputDevice::Keyboard:
        return Either(s.keys, KeyWords);
    case InputDevice::Controller:
        return Either(s.pad, PadWords);
    default:
        return s.touch.empty() ? "" : "the " + TouchLabels(b, s.touch) + " button";
    }
}

std::string RemapWords(const Bindings& b, const ControlId& control, InputDevice device) {
    const PressSources* sources = SourcesOf(b, control);
    if (!sources) return "";
    const std::string presses = PressWords(b, *sources, device);
    if (control.side == 0 || device != InputDevice::Controller) return presses;
    // at() cannot throw here: `sources` was found and the side is not 0, so the axis exists.
    const std::optional<PadAxis> stick = b.axes.at(control.name).padAxis;
    const std::string pushed = stick ? StickSideWords(*stick, control.side) : "";
    // At least one of the two is empty, so joining them yields the other, or nothing. The negative
    // side of a trigger has no words of its own and shows its pad buttons alone.
    if (pushed.empty() || presses.empty()) return pushed + presses;
    return pushed + " or " + presses;
}

std::optional<std::string> ControlWords(const Bindings& bindings, std::string_view control,
                                        InputDevice device) {
    std::string words;
    // A name that is both a button and an axis is taken as the button. The maps compare with
    // std::less<>, which lets find take the string_view without building a string.
    if (const auto button = bindings.buttons.find(control); button != bindings.buttons.end())
        words = PressWords(bindings, button->second, device);
    else if (const auto axis = bindings.axes.find(control); axis != bindings.axes.end())
        words = AxisWords(bindings, axis->second, device);
    else
        return std::nullopt;
    // VolumeUp has no pad button in the defaults, so on a controller it reads "VolumeUp"; on the
    // keyboard it reads "= or keypad +".
    return words.empty() ? std::string(control) : words;
}

} // namespace sl
