/*
 * Draws sprites, rectangles, lines and text onto a canvas, rounding positions to whole pixels. A
 * sprite is first placed by Land and then takes the cheapest route that fits: a plain fill for a
 * solid frame, a direct blit into a memory canvas's pixels, or else SDL's texture copy. The direct
 * routes report false when they can't be used, and drawing falls through to SDL.
 */
#include "platform/render/DrawContext.h"

#include "platform/render/CanvasNative.h"
#include "platform/render/Fonts.h"
#include "platform/render/SoftwareFill.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteSheet.h"

#include <cmath>
#include <string>

namespace sl {
namespace {

Uint8 Byte(float v) {
    const float c = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<Uint8>(c * 255.0f + 0.5f);
}

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int Whole(float v) {
    return static_cast<int>(std::lround(v));
}

SDL_Color Bytes(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

void SetDrawColor(SDL_Renderer* r, Color c) {
    const SDL_Color b = Bytes(c);
    SDL_SetRenderDrawColor(r, b.r, b.g, b.b, b.a);
}

// A blended fill; on the software canvas written into its pixels, after what SDL still holds
// queued has been drawn.
void Fill(const Canvas::Native& native, const SDL_Rect& rect, SDL_Color c) {
    SDL_Surface* surface = native.surface;
    // A canvas with a render target, or with another pixel format, takes the SDL path below.
    if (!native.target && surface && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        SDL_RenderFlush(native.renderer);
        BlendFill(*surface, rect, c);
        return;
    }
    SDL_SetRenderDrawColor(native.renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(native.renderer, &rect);
}

// A solid frame's colour (0xAARRGGBB, opaque) tinted as SDL tints a texture: each channel
// times the tint's, over 255, truncated; the alpha is the tint's.
SDL_Color Tinted(uint32_t solid, SDL_Color tint) {
    // A channel of 200 under a tint of 128 gives 25600 / 255, truncated to 100.
    auto times = [solid](int shift, Uint8 t) {
        return static_cast<Uint8>(((solid >> shift) & 0xFFu) * t / 255);
    };
    return {times(16, tint.r), times(8, tint.g), times(0, tint.b), tint.a};
}

// Where a frame lands on the canvas: the drawn rectangle, its pivot in the rectangle's own
// pixels from its top-left corner, and the mirroring.
struct Landing {
    SDL_Rect dst;
    SDL_Point pivot;
    bool flipX, flipY;
};

// Sizes use the scale's magnitude, and its sign is kept as the flip flags. The pivot is worked out
// in the unrounded size, and corner, size and pivot are then rounded separately.
Landing Land(const SpriteFrame& frame, const SpritePlacement& at, const View& view) {
    const bool flipX = at.scale.x < 0, flipY = at.scale.y < 0;
    // Canvas pixels per frame pixel. A frame 32 pixels wide with 16 pixels per unit, at scale 2 in
    // a view of 1 pixel per unit, comes out 32 * 2 / 16 = 4 pixels wide.
    const float unit = view.pixelsPerUnit / frame.pixelsPerUnit;
    const float w = frame.pixels.width * std::fabs(at.scale.x) * unit;
    const float h = frame.pixels.height * std::fabs(at.scale.y) * unit;
    // Mirroring moves the pivot to the other side, so that the sprite flips about its position: a
    // pivot of 0.25 in a width of 40 is 10 from the left, or 30 when flipped.
    const float pivotX = (flipX ? 1 - frame.pivot.x : frame.pivot.x) * w;
    // The frame's pivot counts from the bottom but the canvas from the top: in a height of 20, a
    // pivot of 0 lies 20 down, or 0 when flipped.
    const float pivotY = (flipY ? frame.pivot.y : 1 - frame.pivot.y) * h;
    const Vec2 p = view.ToCanvas(at.position);
    return {{Whole(p.x - pivotX), Whole(p.y - pivotY), Whole(w), Whole(h)},
            {Whole(pivotX), Whole(pivotY)},
            flipX,
            flipY};
}

} // namespace

void DrawContext::DrawSprite(const Sprite& sprite, const SpritePlacement& at) const {
    const SpriteFrame* frame = sprite.Frame();
    if (!frame || at.color.a <= 0) return;
    const Canvas::Native& native = m_canvas.GetNative();
    SDL_Texture* texture = frame->sheet->TextureFor(native.renderer, m_canvas.Serial());
    if (!texture) return;
    const Landing land = Land(*frame, at, m_view);
    // A sprite shrunk below half a pixel rounds to 0 and isn't drawn.
    if (land.dst.w <= 0 || land.dst.h <= 0) return;

    const SDL_Color tint = Bytes(at.color);
    const bool straight = at.rotation == 0 && !land.flipX && !land.flipY;
    // A solid frame looks the same at any size, so a tinted fill replaces the texture. Turned or
    // mirrored frames don't come here.
    if (straight && frame->cover.solid) {
        Fill(native, land.dst, Tinted(*frame->cover.solid, tint));
        return;
    }
    const SDL_Rect src = SourceRect(*frame);
    // An opaque frame at its own size and full alpha covers what is under it: copied, not
    // blended, which gives the same pixels.
    const bool copy = straight && tint.a == 255 && frame->cover.opaque && land.dst.w == src.w &&
                      land.dst.h == src.h;
    // This blit doesn't scale, so the drawn size must equal the source's.
    if (straight && !copy && IsModulated(tint) && land.dst.w == src.w && land.dst.h == src.h &&
        native.BlitModulated(*frame->sheet->Surface(), src, {land.dst.x, land.dst.y}, tint))
        return;
    const double angle = -static_cast<double>(at.rotation); // SDL turns clockwise
    const PixelBox& seen = frame->cover.visible;
    const TurnedCopy turned{src,
                            land.dst,
                            land.pivot,
                            angle,
                            land.flipX,
                            land.flipY,
                            tint,
                            frame->cover.opaque,
                            SDL_Rect{seen.x, seen.y, seen.w, seen.h}};
    if (!straight && native.BlitTurned(*frame->sheet->Surface(), turned)) return;
    // Blend mode and tint stay on the texture between draws, and frames of one sheet share it, so
    // they are set each time; otherwise the last sprite's tint would carry over.
    SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    if (straight) {
        SDL_RenderCopy(native.renderer, texture, &src, &land.dst);
        return;
    }
    const int flip = (land.flipX ? SDL_FLIP_HORIZONTAL : 0) | (land.flipY ? SDL_FLIP_VERTICAL : 0);
    // SDL takes the pivot relative to the corner of the drawn rectangle, which is how Land gives
    // it.
    SDL_RenderCopyEx(native.renderer, texture, &src, &land.dst, angle, &land.pivot,
                     static_cast<SDL_RendererFlip>(flip));
}

void DrawContext::FillRect(Rect r, Color color) const {
    Fill(m_canvas.GetNative(), {Whole(r.x), Whole(r.y), Whole(r.width), Whole(r.height)},
         Bytes(color));
}

void DrawContext::OutlineRect(Rect r, Color color) const {
    SDL_Renderer* renderer = m_canvas.GetNative().renderer;
    SetDrawColor(renderer, color);
    const SDL_Rect rect{Whole(r.x), Whole(r.y), Whole(r.width), Whole(r.height)};
    SDL_RenderDrawRect(renderer, &rect);
}

void DrawContext::Line(Vec2 a, Vec2 b, Color color) const {
    SDL_Renderer* renderer = m_canvas.GetNative().renderer;
    SetDrawColor(renderer, color);
    SDL_RenderDrawLine(renderer, Whole(a.x), Whole(a.y), Whole(b.x), Whole(b.y));
}

// The glyphs are rendered in the opaque colour and the alpha is applied once through the texture.
// Text is laid out in canvas pixels, with `at` as its top-left corner or, when centred, its
// middle.
void DrawContext::Text(std::string_view text, Vec2 at, int pixelSize, Color color,
                       bool centred) const {
    TTF_Font* font = Fonts::Get(pixelSize);
    if (!font || text.empty()) return;
    SDL_Renderer* renderer = m_canvas.GetNative().renderer;
    // SDL_ttf needs a terminating zero, which a string_view doesn't promise, so the text is copied
    // into a string.
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, std::string(text).c_str(),
                                            {Byte(color.r), Byte(color.g), Byte(color.b), 255});
    if (!s) return;
    if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s)) {
        SDL_SetTextureAlphaMod(t, Byte(color.a));
        // Whole division puts the odd pixel on the right: a width of 51 starts 25 left of the
        // point.
        const int x = Whole(at.x) - (centred ? s->w / 2 : 0);
        const int y = Whole(at.y) - (centred ? s->h / 2 : 0);
        const SDL_Rect dst{x, y, s->w, s->h};
        SDL_RenderCopy(renderer, t, nullptr, &dst);
        SDL_DestroyTexture(t);
    }
    // Freed outside the branch, so that a failed texture doesn't leak the surface.
    SDL_FreeSurface(s);
}

} // namespace sl
