/*
 * Samples the expand and contract buttons into one value, keeping the order of EXPAND_BUTTONS on
 * which HeldDirection's priority rests.
 */
#include "body/ControlFrame.h"

#include "platform/input/Input.h"

namespace sl {

ControlFrame ControlFrame::Read() {
    ControlFrame frame;
    for (size_t i = 0; i < EXPAND_BUTTONS.size(); ++i)
        frame.expandHeld[i] = Input::GetButton(EXPAND_BUTTONS[i]);
    frame.contractHeld = Input::GetButton(CONTRACT_BUTTON);
    frame.contractDown = Input::GetButtonDown(CONTRACT_BUTTON);
    return frame;
}

} // namespace sl
