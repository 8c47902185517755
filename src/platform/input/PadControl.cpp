/*
 * Turns controller names into enum values and back by their position in two tables.
 */
#include "platform/input/PadControl.h"

#include <array>

namespace sl {
namespace {

// Must keep the order of PadButton, since the index is the enum value: "DPadUp" at index 11 is
// PadButton::DPadUp. A surplus name fails to compile, but a missing one leaves an empty entry at
// the end, which an empty name would then match.
constexpr std::array<std::string_view, kPadButtonCount> kButtons = {"A",
                                                                    "B",
                                                                    "X",
                                                                    "Y",
                                                                    "Back",
                                                                    "Guide",
                                                                    "Start",
                                                                    "LeftStick",
                                                                    "RightStick",
                                                                    "LeftShoulder",
                                                                    "RightShoulder",
                                                                    "DPadUp",
                                                                    "DPadDown",
                                                                    "DPadLeft",
                                                                    "DPadRight"};
// Same rule as above, with the order of PadAxis.
constexpr std::array<std::string_view, kPadAxisCount> kAxes = {
    "LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight"};

// E appears only in the return type, so callers have to spell it out. The match is exact, case
// included: "dpadup" finds nothing.
template <class E, size_t N>
std::optional<E> Find(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

} // namespace

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    return Find<PadButton>(kButtons, name);
}
std::optional<PadAxis> PadAxisFromName(std::string_view name) {
    return Find<PadAxis>(kAxes, name);
}
// Precondition: a real button. Count would index one past the table's end.
std::string_view PadButtonName(PadButton button) {
    return kButtons[static_cast<size_t>(button)];
}

} // namespace sl
