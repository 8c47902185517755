#pragma once
// How wide a line of text draws, for layouts that keep text inside a space of their own.

#include <string>

namespace sl {

/// The width in pixels of `line` (one line, no "\n") drawn at `fontSize` pixels (rounded to a
/// whole size, as labels are drawn; on the GUI layer a pixel is a unit); 0 without a font.
float TextWidth(const std::string& line, float fontSize);

} // namespace sl
