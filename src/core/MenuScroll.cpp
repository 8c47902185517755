/*
 * Places a window of lines over a longer list and marks the ends where entries lie outside it. The
 * `first` that Show takes can come from FirstShownLine. The marks' own text is the only record of
 * their state, and MoreAbove and MoreBelow read it back.
 */
#include "core/MenuScroll.h"

#include "core/MenuLine.h"
#include "platform/render/TextLabel.h"

#include <algorithm>

namespace sl {
namespace {

constexpr float kMarkSize = 12;
constexpr Color kMarkColour{1, 1, 1, 0.75f};

TextLabel& AddMark(GameObject& parent, const char* name, float x, float y) {
    TextLabel& mark = AddMenuLine(parent, name, y, kMarkSize);
    mark.transform().SetLocalPosition(Vec3(x, y, 0));
    mark.SetColor(kMarkColour);
    return mark;
}

bool Shown(const Ref<TextLabel>& mark) {
    const TextLabel* l = mark.Get();
    return l && !l->Text().empty();
}

} // namespace

int FirstShownLine(int cursor, int shown, int count) {
    // With 5 lines over 12 entries, cursor 6 starts at 4, and cursor 11 at 7 rather than 9. The
    // max keeps clamp's upper bound at 0 when the list is shorter than the window.
    return std::clamp(cursor - shown / 2, 0, std::max(0, count - shown));
}

MenuScrollMarks::MenuScrollMarks(GameObject& parent, float x, float above, float below)
    : m_above(&AddMark(parent, "MoreAbove", x, above)),
      m_below(&AddMark(parent, "MoreBelow", x, below)) {}

void MenuScrollMarks::Show(int first, int shown, int count) {
    if (TextLabel* l = m_above.Get()) l->SetText(first > 0 ? "\u25b2" : "");
    if (TextLabel* l = m_below.Get()) l->SetText(first + shown < count ? "\u25bc" : "");
}

bool MenuScrollMarks::MoreAbove() const {
    return Shown(m_above);
}

bool MenuScrollMarks::MoreBelow() const {
    return Shown(m_below);
}

} // namespace sl
