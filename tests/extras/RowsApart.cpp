#include "extras/RowsApart.h"

#include "platform/input/Bindings.h"
#include "platform/render/Canvas.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TextWidth.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sl::test {
namespace {

// A line's height for each pixel of text size, at most.
constexpr float kLineSpacing = 1.25f;

// Where a label's text lies on the canvas, from its position, its anchor and its size: across
// from the middle, and up from the middle.
struct Across {
    float left = 0, right = 0, bottom = 0, top = 0;
};

Across Extent(const TextLabel& l) {
    const float w = TextWidth(l.Text(), l.FontSize());
    const float h = l.FontSize() * kLineSpacing;
    const int anchor = static_cast<int>(l.Anchor());
    const Vec3 at = l.transform().Position();
    const float left = at.x - w * 0.5f * static_cast<float>(anchor % 3);
    const float top = at.y + h * 0.5f * static_cast<float>(anchor / 3);
    return {left, left + w, top - h, top};
}

// An on-screen button's rectangle (pixels from the canvas's top left) in the same terms.
Across Extent(const Rect& r) {
    const float x0 = -Canvas::kWidth / 2.0f, y0 = Canvas::kHeight / 2.0f;
    return {x0 + r.XMin(), x0 + r.XMax(), y0 - r.YMax(), y0 - r.YMin()};
}

bool Overlap(const Across& a, const Across& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// The row's labels that show a text, left to right.
std::vector<const TextLabel*> Drawn(const MenuRow& row) {
    std::vector<const TextLabel*> drawn{row.Line().Get()};
    for (const Transform* t : row.Line()->transform().Children())
        drawn.push_back(t->gameObject().GetComponent<TextLabel>());
    std::erase_if(drawn, [](const TextLabel* l) { return !l || l->Text().empty(); });
    std::sort(drawn.begin(), drawn.end(), [](const TextLabel* a, const TextLabel* b) {
        return Extent(*a).left < Extent(*b).left;
    });
    return drawn;
}

} // namespace

float ExpectRowsApart(const std::vector<MenuRow>& rows) {
    EXPECT_GT(TextWidth("M", 16), 0) << "no font to measure with";
    float smallest = 1e9f;
    const std::vector<TouchButton> buttons = Bindings::Defaults().touch;
    for (const MenuRow& row : rows) {
        const std::vector<const TextLabel*> drawn = Drawn(row);
        for (size_t i = 0; i < drawn.size(); ++i) {
            SCOPED_TRACE(row.Text() + " at \"" + drawn[i]->Text() + "\"");
            EXPECT_GE(Extent(*drawn[i]).left, -Canvas::kWidth / 2.0f);
            EXPECT_LE(Extent(*drawn[i]).right, Canvas::kWidth / 2.0f);
            for (const TouchButton& button : buttons)
                EXPECT_FALSE(Overlap(Extent(*drawn[i]), Extent(button.rect)))
                    << "under the on-screen button " << button.name;
            if (i + 1 < drawn.size()) {
                EXPECT_LT(Extent(*drawn[i]).right, Extent(*drawn[i + 1]).left);
            }
            smallest = std::min(smallest, drawn[i]->FontSize());
        }
    }
    return smallest;
}

} // namespace sl::test
