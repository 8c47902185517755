// Text labels drawn through mesh renderers, checked by where their pixels land.

#include "render/RenderFixture.h"

#include "platform/render/CanvasNative.h"
#include "platform/render/Fonts.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"

#include <cstring>

namespace sl::test {
namespace {

// Each test puts a label into the fixture's scene, renders it, and judges the result from canvas
// pixels rather than from the label's own state. The layout tests call Draw and then reduce the
// picture to ink boxes, so they tolerate small glyph differences. The tint test instead draws one
// renderer straight into its own small canvas and compares bytes with a copy made through SDL.
struct Box {
    // Inverted limits, so the first pixel found replaces all four through min and max; right stays
    // -1 when none is found, which is what Empty tests. Both edges are inclusive.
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
    // The canvas centre is row 180, and 23 rows are allotted to the first line at font size 20, so
    // the second line is looked for from row 203.
    const Box first = Ink(180, 180 + 23), second = Ink(180 + 23, 360);
    ASSERT_FALSE(first.Empty());
    ASSERT_FALSE(second.Empty());
    EXPECT_GE(first.left, 320); // upper-left anchor: the text starts at the position
    EXPECT_GE(first.top, 180);
    EXPECT_GT(second.top, first.bottom - 4);
    EXPECT_LT(second.bottom, 180 + 60);
    bool green = false;
    // Glyph edges are blended with the background, so one fully green pixel on the line's middle
    // row is enough.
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
    // The looser tolerance allows for ink that does not fill the block evenly: the W and d rise
    // high, while the x has nothing below its baseline.
    EXPECT_NEAR((all.top + all.bottom) / 2, 180, 6);
    const Box lastLine = Ink(181, 360);
    EXPECT_NEAR(lastLine.right, all.right, 2); // the short line is right-aligned
    label.SetAlignment(TextAlignment::Left);
    Draw();
    // The box from the first draw still serves, because the wide line sets the block's left edge
    // under either alignment.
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

// A tinted label is blended into the software canvas's pixels by the game's own blit; the
// pixels are those of SDL's modulated copy of the same white text, for tints of the colour
// alone, of the alpha alone and of both.
TEST_F(TextDraw, TintedTextGivesSdlsPixels) {
    constexpr int kW = 160, kH = 40;
    const View view{{0, 0}, 1, kW, kH};
    const Color tints[] = {{1, 1, 0.85f, 1}, {1, 1, 1, 0.6f}, {0.3f, 0.9f, 0.5f, 0.35f}};
    for (const Color tint : tints) {
        // Two background colours make the blend work over different destination pixels. Each call
        // builds a new, identical canvas, so later differences come from the text alone.
        auto Backdrop = [&] {
            auto c = Canvas::CreateSoftware(kW, kH);
            c->Clear({0.2f, 0.3f, 0.6f, 1});
            DrawContext(*c, view).FillRect({0, 0, kW / 2, kH}, {0.9f, 0.1f, 0.4f, 0.5f});
            return c;
        };
        auto drawn = Backdrop(), expected = Backdrop();
        TextLabel& label = AddLabel("Jump with Space", {-70, 15});
        label.SetFontSize(14);
        label.SetColor(tint);
        DrawContext context(*drawn, view);
        // Draws this renderer only; labels added for earlier tints are still in the scene but stay
        // out of the picture.
        label.gameObject().GetComponent<MeshRenderer>()->Draw(context);

        // SDL's copy of the white line, tinted, at the label's upper-left corner.
        SDL_Renderer* r = expected->GetNative().renderer;
        SDL_Surface* text =
            TTF_RenderUTF8_Blended(Fonts::Get(14), "Jump with Space", {255, 255, 255, 255});
        ASSERT_NE(text, nullptr);
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, text);
        // Rounds to the nearest byte: 0.85 gives 216.75, plus 0.5 is 217.25, stored as 217 where
        // plain truncation would give 216.
        auto byte = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
        SDL_SetTextureColorMod(t, byte(tint.r), byte(tint.g), byte(tint.b));
        SDL_SetTextureAlphaMod(t, byte(tint.a));
        const Vec2 at = view.ToCanvas({-70, 15});
        const SDL_Rect dst{static_cast<int>(at.x), static_cast<int>(at.y), text->w, text->h};
        SDL_RenderCopy(r, t, nullptr, &dst);
        // SDL may queue the copy, so it is flushed before the surface's pixels are read directly.
        SDL_RenderFlush(r);
        SDL_DestroyTexture(t);
        SDL_FreeSurface(text);

        auto differingRows = [](const Canvas& x, const Canvas& y) {
            const SDL_Surface* a = x.GetNative().surface;
            const SDL_Surface* b = y.GetNative().surface;
            int rows = 0;
            // Rows are addressed by each surface's own pitch and compared over kW * 4 bytes, which
            // leaves any row padding out.
            for (int row = 0; row < kH; ++row)
                rows += std::memcmp(static_cast<const uint8_t*>(a->pixels) + row * a->pitch,
                                    static_cast<const uint8_t*>(b->pixels) + row * b->pitch,
                                    kW * 4) != 0;
            return rows;
        };
        EXPECT_EQ(differingRows(*drawn, *expected), 0)
            << "tint " << tint.r << " " << tint.g << " " << tint.b << " " << tint.a;
        // Guards against a hollow match: two canvases without text would also be equal.
        EXPECT_GT(differingRows(*drawn, *Backdrop()), 5) << "the text drew";
    }
}

} // namespace
} // namespace sl::test
