#pragma once
// Waiting for the next key or controller button, for remapping a control. The press is taken
// in the frame it goes down, and the capture lasts until it comes back up, so the input
// system can keep the devices from the input layer all that time: the press moves nothing in
// the game or its menus.

#include "platform/input/KeyboardState.h"
#include "platform/input/PadControl.h"

#include <bitset>
#include <optional>

namespace sl {

/// A key or a controller button (exactly one of them is set).
struct CapturedPress {
    std::optional<Key> key;
    std::optional<PadButton> pad;
};

class PressCapture {
public:
    /// Waits for a press that goes down from the next frame on.
    void Start();
    void Cancel();
    /// Waiting, or holding the taken press: the input layer reads no device.
    bool Active() const { return m_state != State::Off; }
    bool Waiting() const { return m_state == State::Waiting; }
    /// One frame's keys and controller buttons (every frame, so a button held from before the
    /// start is no press).
    void Update(const KeyboardState& keys, const std::bitset<kPadButtonCount>& pads);
    /// The press taken, once.
    std::optional<CapturedPress> Take();

private:
    enum class State { Off, Waiting, Holding };
    bool Held(const KeyboardState& keys, const std::bitset<kPadButtonCount>& pads) const;

    State m_state = State::Off;
    CapturedPress m_press;
    std::optional<CapturedPress> m_taken;
    std::bitset<kPadButtonCount> m_padsBefore;
};

} // namespace sl
