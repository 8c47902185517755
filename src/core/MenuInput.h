#pragma once
// The presses a menu drawn on the GUI layer reads: up and down moving a wrapping cursor, left
// and right changing a value, and clicks and taps on its lines.

#include "platform/render/TextLabel.h"
#include "platform/scene/GameObject.h"

#include <vector>

namespace sl {

/// `cursor` moved by this frame's up and down presses over `count` lines, wrapping at the ends.
int WrappedCursor(int cursor, int count);

/// 1 for a right press this frame, -1 for a left one, 0 for neither or both.
int SideStep();

/// The index of the line that a finger or the left mouse button went down on this frame
/// (within half a line's height of its middle, and `halfWidth` of the screen's middle), or -1.
int PressedLine(const std::vector<Ref<TextLabel>>& lines, float lineHeight, float halfWidth = 220);

} // namespace sl
