#pragma once
// Lists that show a window of their entries around the cursor: which entry the window starts
// at, and the small arrows over its first line and under its last that tell a player more
// entries lie beyond.

#include "platform/scene/GameObject.h"

namespace sl {

class TextLabel;

/// The first entry of a window of `shown` lines over `count` entries, with `cursor` in its
/// middle where the ends allow.
int FirstShownLine(int cursor, int shown, int count);

class MenuScrollMarks {
public:
    /// The marks on children of `parent`, at x `x`, their middles at heights `above` and `below`.
    MenuScrollMarks(GameObject& parent, float x, float above, float below);

    /// Shows each mark while entries lie beyond its end of the window at `first`.
    void Show(int first, int shown, int count);
    bool MoreAbove() const;
    bool MoreBelow() const;

private:
    Ref<TextLabel> m_above, m_below;
};

} // namespace sl
