/*
 * Update drives a small state machine once a frame: Waiting takes the first new press, Holding
 * lasts until that press is let go, then Off. The taken press sits in m_taken apart from the
 * state, so Take can still fetch it after the release, until Start or Cancel drops it.
 */
#include "platform/input/PressCapture.h"

#include <utility>

namespace sl {
namespace {

std::optional<CapturedPress> NewPress(const KeyboardState& keys,
                                      const std::bitset<kPadButtonCount>& wentDown) {
    // Keys are checked first, so a key beats a button pressed in the same frame; within a kind the
    // lowest enum value wins.
    for (int k = 0; k < kKeyCount; ++k)
        if (keys.WentDown(static_cast<Key>(k))) return CapturedPress{static_cast<Key>(k), {}};
    for (int b = 0; b < kPadButtonCount; ++b)
        if (wentDown[static_cast<size_t>(b)])
            return CapturedPress{std::nullopt, static_cast<PadButton>(b)};
    return std::nullopt;
}

} // namespace

void PressCapture::Start() {
    m_state = State::Waiting;
    m_taken.reset();
}

void PressCapture::Cancel() {
    m_state = State::Off;
    m_taken.reset();
}

void PressCapture::Update(const KeyboardState& keys, const std::bitset<kPadButtonCount>& pads) {
    // Runs in every state, so the comparison is with the previous call: before 01, now 11 gives
    // 10.
    const std::bitset<kPadButtonCount> before = std::exchange(m_padsBefore, pads);
    if (m_state == State::Waiting)
        if (const std::optional<CapturedPress> press = NewPress(keys, pads & ~before)) {
            m_press = *press;
            m_taken = *press;
            m_state = State::Holding;
        }
    if (m_state == State::Holding && !Held(keys, pads)) m_state = State::Off;
}

bool PressCapture::Held(const KeyboardState& keys, const std::bitset<kPadButtonCount>& pads) const {
    if (m_press.key) return keys.IsDown(*m_press.key);
    return m_press.pad && pads[static_cast<size_t>(*m_press.pad)];
}

std::optional<CapturedPress> PressCapture::Take() {
    return std::exchange(m_taken, std::nullopt);
}

} // namespace sl
