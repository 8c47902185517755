/*
 * Makes a canvas in memory, clears it, reads it back and lets sprites be blended straight into its
 * pixels. Work through the renderer binds the canvas's target first, so that it doesn't land in
 * the window. The direct blits need a memory surface and flush the renderer's queue first, which
 * keeps the drawing order.
 */
#include "platform/render/Canvas.h"

#include "platform/render/CanvasNative.h"
#include "platform/render/SoftwareFill.h"

#include <SDL_image.h>

#include <atomic>
#include <vector>

namespace sl {
namespace {

std::atomic<uint64_t> s_nextSerial{1};

// Clamps to 0..1 and rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
Uint8 Byte(float v) {
    const float c = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<Uint8>(c * 255.0f + 0.5f);
}

} // namespace

// The texture belongs to the renderer, which frees its textures when destroyed, so it goes first.
// The surface goes last because a software renderer draws into it.
Canvas::Native::~Native() {
    if (target) SDL_DestroyTexture(target);
    if (renderer && ownsRenderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

void Canvas::Native::Bind() const {
    if (target) SDL_SetRenderTarget(renderer, target);
}

namespace {

bool Argb(const SDL_Surface* s) {
    return s && s->format->format == SDL_PIXELFORMAT_ARGB8888;
}

} // namespace

bool Canvas::Native::BlitModulated(const SDL_Surface& sheet, SDL_Rect src, SDL_Point at,
                                   SDL_Color tint) const {
    if (target || !Argb(surface) || !Argb(&sheet)) return false;
    // SDL may hold earlier draws in a queue; without the flush they would land on top of these
    // pixels.
    SDL_RenderFlush(renderer);
    ModulatedBlit(sheet, src, *surface, at, tint);
    return true;
}

bool Canvas::Native::BlitTurned(const SDL_Surface& sheet, const TurnedCopy& copy) const {
    if (target || !Argb(surface) || !Argb(&sheet)) return false;
    SDL_RenderFlush(renderer);
    return TurnedBlit(sheet, copy, *surface);
}

Canvas::Canvas(std::unique_ptr<Native> native, int width, int height)
    : m_native(std::move(native)), m_width(width), m_height(height), m_serial(s_nextSerial++) {}

Canvas::~Canvas() = default;

std::unique_ptr<Canvas> Canvas::CreateSoftware(int width, int height, std::string* error) {
    auto native = std::make_unique<Native>();
    native->surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (native->surface) native->renderer = SDL_CreateSoftwareRenderer(native->surface);
    // A failed surface leaves the renderer null too, so this one test covers both failures. If
    // just the renderer failed, the destructor of `native` frees the surface.
    if (!native->renderer) {
        if (error) *error = std::string("cannot make the canvas: ") + SDL_GetError();
        return nullptr;
    }
    // SDL's default draw mode ignores alpha; blending makes translucent fills and lines mix with
    // what is below.
    SDL_SetRenderDrawBlendMode(native->renderer, SDL_BLENDMODE_BLEND);
    return std::make_unique<Canvas>(std::move(native), width, height);
}

void Canvas::Clear(Color c) {
    m_native->Bind();
    SDL_SetRenderDrawColor(m_native->renderer, Byte(c.r), Byte(c.g), Byte(c.b), 255);
    SDL_RenderClear(m_native->renderer);
}

namespace {

// The canvas as a surface of its own (a copy for a render-target texture).
SDL_Surface* ReadBack(const Canvas::Native& n, int w, int h) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    n.Bind();
    if (SDL_RenderReadPixels(n.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels,
                             out->pitch) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

} // namespace

Color Canvas::PixelAt(int x, int y) const {
    // Outside the canvas the alpha is 0, which tells this result from a real pixel, whose alpha is
    // given as 1.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
    m_native->Bind();
    SDL_Rect r{x, y, 1, 1};
    uint32_t px = 0;
    SDL_RenderReadPixels(m_native->renderer, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    auto channel = [px](int shift) { return static_cast<float>((px >> shift) & 0xFFu) / 255.0f; };
    return {channel(16), channel(8), channel(0), 1};
}

bool Canvas::SavePng(const std::string& path, std::string* error) const {
    SDL_Surface* pixels = ReadBack(*m_native, m_width, m_height);
    const bool ok = pixels && IMG_SavePNG(pixels, path.c_str()) == 0;
    // IMG_GetError is SDL's own error text, so it also explains a failed read-back.
    // SDL_FreeSurface accepts the null that such a failure leaves.
    if (!ok && error) *error = "cannot write screenshot " + path + ": " + IMG_GetError();
    SDL_FreeSurface(pixels);
    return ok;
}

} // namespace sl
