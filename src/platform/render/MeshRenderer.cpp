/*
 * Draws a label's text from lines rendered ahead of time and kept in a cache on the label. Draw
 * works out the pixel size from the label and the view, renders the lines again when the text,
 * size or canvas has changed, then places each line by anchor and alignment. Bounds measures the
 * block from that same cache, so until a Draw has filled it the base class's bounds are used.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/CanvasNative.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Fonts.h"
#include "platform/render/SoftwareFill.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sl {

// One rendering of a label, with the text, pixel size and canvas serial it was made for. The
// serial is part of the key because an SDL texture works only with the renderer that created it.
// The cache owns the surface and texture of each line.
struct TextCache {
    std::string text;
    int pixelSize = 0;
    uint64_t canvas = 0;
    struct Line {
        SDL_Surface* pixels = nullptr; // white text; tinted copies blend it into the canvas
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    std::vector<Line> lines;
    int lineSkip = 0;
    ~TextCache() {
        for (Line& l : lines) {
            if (l.texture) SDL_DestroyTexture(l.texture);
            SDL_FreeSurface(l.pixels);
        }
    }
};

namespace {

// Starts with one empty line and keeps blank ones, so "a\n\nb" gives three lines and the blank one
// still takes up height.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\n')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

std::shared_ptr<TextCache> Render(const std::string& text, int pixelSize, SDL_Renderer* renderer,
                                  uint64_t canvas) {
    auto cache = std::make_shared<TextCache>();
    cache->text = text;
    cache->pixelSize = pixelSize;
    cache->canvas = canvas;
    TTF_Font* font = Fonts::Get(pixelSize);
    // The cache returned without a font has no lines but does carry its key, so Draw does not try
    // again every frame for the same text.
    if (!font) return cache;
    cache->lineSkip = TTF_FontLineSkip(font);
    for (const std::string& line : SplitLines(text)) {
        TextCache::Line out;
        if (!line.empty()) {
            // White pixels let the label's colour be applied while drawing, so a colour change
            // needs no new rendering.
            out.pixels = TTF_RenderUTF8_Blended(font, line.c_str(), {255, 255, 255, 255});
            if (out.pixels) {
                out.texture = SDL_CreateTextureFromSurface(renderer, out.pixels);
                out.w = out.pixels->w;
                out.h = out.pixels->h;
            }
        }
        cache->lines.push_back(out);
    }
    return cache;
}

// The absolute value keeps a vertically mirrored label's size positive. A font size of 2 at scale
// 1.5 and 16 pixels per unit gives 48.
int PixelSize(const TextLabel& label, float pixelsPerUnit) {
    const float scale = std::fabs(label.transform().LossyScale().y);
    return static_cast<int>(std::lround(label.FontSize() * scale * pixelsPerUnit));
}

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The text block's size in canvas pixels.
Vec2 BlockSize(const TextCache& cache) {
    int w = 0;
    for (const auto& l : cache.lines)
        w = std::max(w, l.w);
    return {static_cast<float>(w), static_cast<float>(cache.lineSkip * int(cache.lines.size()))};
}

} // namespace

Rect MeshRenderer::Bounds() const {
    const TextLabel* label = GetComponent<TextLabel>();
    // A pixel size of 0 is possible for a tiny label and would divide by zero below.
    if (!label || !label->Cache() || label->Cache()->pixelSize == 0) return Renderer::Bounds();
    const Vec2 size = BlockSize(*label->Cache());
    const float unit = label->FontSize() / static_cast<float>(label->Cache()->pixelSize);
    const Vec3 p = transform().Position();
    const int anchor = static_cast<int>(label->Anchor());
    const float w = size.x * unit, h = size.y * unit;
    // The anchor counts along rows of three: 5 is column 2, row 1, so the block's right edge and
    // vertical middle sit on the position. World y points up, hence the plus for the top and the
    // rectangle starting at top - h.
    const float left = p.x - w * 0.5f * static_cast<float>(anchor % 3);
    const float top = p.y + h * 0.5f * static_cast<float>(anchor / 3);
    return {left, top - h, w, h};
}

void MeshRenderer::Draw(DrawContext& context) const {
    const TextLabel* label = GetComponent<TextLabel>();
    if (!label || label->Text().empty()) return;
    const Canvas& canvas = context.GetCanvas();
    SDL_Renderer* renderer = canvas.GetNative().renderer;
    const int pixelSize = PixelSize(*label, context.GetView().pixelsPerUnit);
    // A reference to the label's own pointer, so assigning a new rendering below stores it there
    // for later draws and for Bounds.
    std::shared_ptr<TextCache>& cache = label->Cache();
    if (!cache || cache->text != label->Text() || cache->pixelSize != pixelSize ||
        cache->canvas != canvas.Serial())
        cache = Render(label->Text(), pixelSize, renderer, canvas.Serial());

    const Vec2 block = BlockSize(*cache);
    const int anchor = static_cast<int>(label->Anchor());
    const Vec2 at = context.GetView().ToCanvas(transform().Position().XY());
    const float left = at.x - block.x * 0.5f * static_cast<float>(anchor % 3);
    // Canvas y grows downwards, so the row offset is subtracted here where Bounds adds it.
    float y = at.y - block.y * 0.5f * static_cast<float>(anchor / 3);
    const Color c = label->GetColor();
    const SDL_Color tint{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    const float align = 0.5f * static_cast<float>(label->Alignment());
    for (const TextCache::Line& line : cache->lines) {
        if (line.texture) {
            // Spreads the spare width: a 60 pixel line in a 100 pixel block starts 20 pixels in at
            // alignment 1, and 40 at alignment 2.
            const float x = left + (block.x - static_cast<float>(line.w)) * align;
            const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                               line.w, line.h};
            // A modulated tint goes to the native blit first; SDL draws the texture when that blit
            // declines or the tint needs no modulation.
            if (!IsModulated(tint) ||
                !canvas.GetNative().BlitModulated(*line.pixels, {0, 0, line.w, line.h},
                                                  {dst.x, dst.y}, tint)) {
                // SDL keeps these values on the texture between draws, so both are set each time
                // to replace the previous tint.
                SDL_SetTextureColorMod(line.texture, tint.r, tint.g, tint.b);
                SDL_SetTextureAlphaMod(line.texture, tint.a);
                SDL_RenderCopy(renderer, line.texture, nullptr, &dst);
            }
        }
        // Advances for lines without a texture too, which keeps blank lines as gaps.
        y += static_cast<float>(cache->lineSkip);
    }
}

} // namespace sl
