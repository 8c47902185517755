#pragma once
// A check of a menu laid out in columns, for the screens' tests.

#include "core/MenuRow.h"

#include <vector>

namespace sl::test {

/// Expects the texts drawn on each row to lie on the canvas and apart from one another (as
/// measured in the font they are drawn in); returns the smallest text size drawn.
float ExpectRowsApart(const std::vector<MenuRow>& rows);

} // namespace sl::test
