#pragma once
// The state of the body's controls in one frame, as the input layer reports it.

#include "body/eBlockDirection.h"

#include <array>
#include <string_view>

namespace sl {

struct ControlFrame {
    /// The expand buttons in their priority order, with the direction each grows in.
    static constexpr std::array<std::string_view, 4> EXPAND_BUTTONS = {"ExpandLeft", "ExpandRight",
                                                                       "ExpandUp", "ExpandDown"};
    static constexpr std::array<eBlockDirection, 4> EXPAND_DIRECTIONS = {
        eBlockDirection::Left, eBlockDirection::Right, eBlockDirection::Up, eBlockDirection::Down};
    static constexpr std::string_view CONTRACT_BUTTON = "Contract";

    /// Held now, by EXPAND_BUTTONS order.
    std::array<bool, 4> expandHeld{};
    bool contractHeld = false;
    /// Went down this frame.
    bool contractDown = false;

    /// This frame's state from the input layer.
    static ControlFrame Read();

    /// The direction of the first held expand button, None when none is held.
    eBlockDirection HeldDirection() const {
        for (size_t i = 0; i < expandHeld.size(); ++i)
            if (expandHeld[i]) return EXPAND_DIRECTIONS[i];
        return eBlockDirection::None;
    }
};

} // namespace sl
