#pragma once
// A check of a menu laid out in columns, for the screens' tests.

#include "core/MenuRow.h"

#include <vector>

namespace sl::test {

/// Expects the texts drawn on each row to lie on the canvas, apart from one another (as
/// measured in the font they are drawn in) and clear of the default on-screen buttons, which a
/// phone shows over the menus; returns the smallest text size drawn.
float ExpectRowsApart(const std::vector<MenuRow>& rows);

} // namespace sl::test
