#include "extras/RowsApart.h"

#include "platform/render/Canvas.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TextWidth.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sl::test {
namespace {

// Where a label's text lies across the canvas: from its position, its anchor and its width.
struct Across {
    float left = 0, right = 0;
};

Across Extent(const TextLabel& l) {
    const float w = TextWidth(l.Text(), l.FontSize());
    const int anchor = static_cast<int>(l.Anchor());
    const float left = l.transform().Position().x - w * 0.5f * static_cast<float>(anchor % 3);
    return {left, left + w};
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
    for (const MenuRow& row : rows) {
        const std::vector<const TextLabel*> drawn = Drawn(row);
        for (size_t i = 0; i < drawn.size(); ++i) {
            SCOPED_TRACE(row.Text() + " at \"" + drawn[i]->Text() + "\"");
            EXPECT_GE(Extent(*drawn[i]).left, -Canvas::kWidth / 2.0f);
            EXPECT_LE(Extent(*drawn[i]).right, Canvas::kWidth / 2.0f);
            if (i + 1 < drawn.size()) {
                EXPECT_LT(Extent(*drawn[i]).right, Extent(*drawn[i + 1]).left);
            }
            smallest = std::min(smallest, drawn[i]->FontSize());
        }
    }
    return smallest;
}

} // namespace sl::test
