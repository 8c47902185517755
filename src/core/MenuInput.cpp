/*
 * Turns this frame's presses into a cursor, a step or a line index, keeping nothing between calls.
 */
#include "core/MenuInput.h"

#include "platform/input/Input.h"

#include <cmath>

namespace sl {

int WrappedCursor(int cursor, int count) {
    // Adding count - 1 keeps the remainder from going negative: from 0 of 5, up gives 4. `count`
    // must be above 0.
    if (Input::GetButtonDown("ExpandUp")) cursor = (cursor + count - 1) % count;
    if (Input::GetButtonDown("ExpandDown")) cursor = (cursor + 1) % count;
    return cursor;
}

int SideStep() {
    return (Input::GetButtonDown("ExpandRight") ? 1 : 0) -
           (Input::GetButtonDown("ExpandLeft") ? 1 : 0);
}

int PressedLine(const std::vector<Ref<TextLabel>>& lines, float lineHeight, float halfWidth) {
    const std::optional<Vec2> at = Input::PointerPressed();
    if (!at || std::fabs(at->x) > halfWidth) return -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TextLabel* label = lines[i].Get();
        // Skipped lines still use up their index, so the result matches the caller's list.
        if (!label || !label->gameObject().ActiveInHierarchy()) continue;
        if (std::fabs(at->y - label->gameObject().transform().Position().y) <= lineHeight / 2)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace sl
