#include "platform/render/DrawContext.h"

#include "platform/render/CanvasNative.h"
#include "platform/render/Fonts.h"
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

int Whole(float v) {
    return static_cast<int>(std::lround(v));
}

void SetDrawColor(SDL_Renderer* r, Color c) {
    SDL_SetRenderDrawColor(r, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
}

} // namespace

void DrawContext::DrawSprite(const Sprite& sprite, const SpritePlacement& at) const {
    const SpriteFrame* frame = sprite.Frame();
    if (!frame || at.color.a <= 0) return;
    const Canvas::Native& native = m_canvas.GetNative();
    SDL_Texture* texture = frame->sheet->TextureFor(native.renderer, m_canvas.Serial());
    if (!texture) return;

    const bool flipX = at.scale.x < 0, flipY = at.scale.y < 0;
    const float unit = m_view.pixelsPerUnit / frame->pixelsPerUnit;
    const float w = frame->pixels.width * std::fabs(at.scale.x) * unit;
    const float h = frame->pixels.height * std::fabs(at.scale.y) * unit;
    // The pivot, in the drawn rectangle's own pixels from its top-left corner.
    const float pivotX = (flipX ? 1 - frame->pivot.x : frame->pivot.x) * w;
    const float pivotY = (flipY ? frame->pivot.y : 1 - frame->pivot.y) * h;
    const Vec2 p = m_view.ToCanvas(at.position);
    const SDL_Rect dst{Whole(p.x - pivotX), Whole(p.y - pivotY), Whole(w), Whole(h)};
    if (dst.w <= 0 || dst.h <= 0) return;
    const SDL_Rect src{Whole(frame->pixels.x), Whole(frame->pixels.y), Whole(frame->pixels.width),
                       Whole(frame->pixels.height)};

    SDL_SetTextureColorMod(texture, Byte(at.color.r), Byte(at.color.g), Byte(at.color.b));
    SDL_SetTextureAlphaMod(texture, Byte(at.color.a));
    if (at.rotation == 0 && !flipX && !flipY) {
        SDL_RenderCopy(native.renderer, texture, &src, &dst);
        return;
    }
    const SDL_Point center{Whole(pivotX), Whole(pivotY)};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(native.renderer, texture, &src, &dst, -static_cast<double>(at.rotation),
                     &center, static_cast<SDL_RendererFlip>(flip));
}

void DrawContext::FillRect(Rect r, Color color) const {
    SDL_Renderer* renderer = m_canvas.GetNative().renderer;
    SetDrawColor(renderer, color);
    const SDL_Rect rect{Whole(r.x), Whole(r.y), Whole(r.width), Whole(r.height)};
    SDL_RenderFillRect(renderer, &rect);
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

void DrawContext::Text(std::string_view text, Vec2 at, int pixelSize, Color color,
                       bool centred) const {
    TTF_Font* font = Fonts::Get(pixelSize);
    if (!font || text.empty()) return;
    SDL_Renderer* renderer = m_canvas.GetNative().renderer;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, std::string(text).c_str(),
                                            {Byte(color.r), Byte(color.g), Byte(color.b), 255});
    if (!s) return;
    if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s)) {
        SDL_SetTextureAlphaMod(t, Byte(color.a));
        const int x = Whole(at.x) - (centred ? s->w / 2 : 0);
        const int y = Whole(at.y) - (centred ? s->h / 2 : 0);
        const SDL_Rect dst{x, y, s->w, s->h};
        SDL_RenderCopy(renderer, t, nullptr, &dst);
        SDL_DestroyTexture(t);
    }
    SDL_FreeSurface(s);
}

} // namespace sl
