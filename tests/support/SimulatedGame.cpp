/*
 * Runs engine frames while counting them, and turns each button, axis or key change into a queued
 * script of one input event.
 */
#include "support/SimulatedGame.h"

namespace sl::test {

void SimulatedGame::Frames(int n, double dt) {
    // The count rises after RunFrame returns, so during a frame NextFrame still gives that frame's
    // own number.
    for (int i = 0; i < n; ++i, ++m_frame)
        engine.RunFrame(dt);
}

void SimulatedGame::Down(const std::string& button) {
    input.QueueScript({{0, InputEvent::Kind::ButtonDown, button, 0, false}});
}

void SimulatedGame::Up(const std::string& button) {
    input.QueueScript({{0, InputEvent::Kind::ButtonUp, button, 0, false}});
}

void SimulatedGame::Axis(const std::string& axis, float value) {
    input.QueueScript({{0, InputEvent::Kind::Axis, axis, value, false}});
}

void SimulatedGame::Key(const std::string& key, bool down) {
    input.QueueScript(
        {{0, down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, key, 0, false}});
}

} // namespace sl::test
