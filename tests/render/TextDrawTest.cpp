// Text labels drawn through mesh renderers, checked by where their pixels land.

#include "render/RenderFixture.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"

namespace sl::test {
namespace {

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

class TextDraw : public RenderFixture {
protected:
    TextLabel& AddLabel(const std::string& text, Vec3 at) {
        GameObject& o = scene.CreateObject("Label");
        o.transform().SetPosition(at);
        auto& label = o.AddComponent<TextLabel>();
        label.SetText(text);
        label.SetFontSize(20);
        o.AddComponent<MeshRenderer>();
        return label;
    }
    // The box around every pixel that is not the background, within rows [y0, y1).
    Box Ink(int y0 = 0, int y1 = Canvas::kHeight) {
        Box b;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < Canvas::kWidth; x += 1)
                if (!Near(Pixel(x, y), kBlack)) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
        return b;
    }
};

TEST_F(TextDraw, LinesStackDownFromTheAnchorAndTakeTheColour) {
    TextLabel& label = AddLabel("Ab\nCd", {0, 0});
    label.SetColor({0, 1, 0, 1});
    Draw();
    const Box first = Ink(180, 180 + 23), second = Ink(180 + 23, 360);
    ASSERT_FALSE(first.Empty());
    ASSERT_FALSE(second.Empty());
    EXPECT_GE(first.left, 320); // upper-left anchor: the text starts at the position
    EXPECT_GE(first.top, 180);
    EXPECT_GT(second.top, first.bottom - 4);
    EXPECT_LT(second.bottom, 180 + 60);
    bool green = false;
    for (int x = first.left; x <= first.right; ++x)
        green |= Near(Pixel(x, (first.top + first.bottom) / 2), kGreen);
    EXPECT_TRUE(green);
}

TEST_F(TextDraw, AlignmentAndAnchorPlaceTheBlock) {
    TextLabel& label = AddLabel("Wide line\nx", {0, 0});
    label.SetAnchor(TextAnchor::MiddleCenter);
    label.SetAlignment(TextAlignment::Right);
    Draw();
    const Box all = Ink();
    EXPECT_NEAR((all.left + all.right) / 2, 320, 3); // centred on the position
    EXPECT_NEAR((all.top + all.bottom) / 2, 180, 6);
    const Box lastLine = Ink(181, 360);
    EXPECT_NEAR(lastLine.right, all.right, 2); // the short line is right-aligned
    label.SetAlignment(TextAlignment::Left);
    Draw();
    EXPECT_NEAR(Ink(181, 360).left, all.left, 2);
}

TEST_F(TextDraw, TextIsReadableAndRedrawsWhenChanged) {
    TextLabel& label = AddLabel("I", {0, 0});
    EXPECT_EQ(label.Text(), "I");
    Draw();
    const Box narrow = Ink();
    label.SetText("IIIIII");
    Draw();
    EXPECT_GT(Ink().right, narrow.right + 10);
    label.gameObject().GetComponent<MeshRenderer>()->SetEnabled(false);
    Draw();
    EXPECT_TRUE(Ink().Empty());
}

} // namespace
} // namespace sl::test
