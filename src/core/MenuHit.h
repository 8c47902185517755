#pragma once
// Clicks and taps on the lines of a menu drawn on the GUI layer.

#include "platform/render/TextLabel.h"
#include "platform/scene/GameObject.h"

#include <vector>

namespace sl {

/// The index of the line that a finger or the left mouse button went down on this frame
/// (within half a line's height of its middle, and `halfWidth` of the screen's middle), or -1.
int PressedLine(const std::vector<Ref<TextLabel>>& lines, float lineHeight, float halfWidth = 220);

} // namespace sl
