#pragma once
// What a renderer draws with: the canvas and the view of the pass (the main camera's for the
// world, canvas coordinates for the GUI overlay), and the few primitives the game's renderers
// need.

#include "platform/math/Vec.h"
#include "platform/render/View.h"

#include <string_view>

namespace sl {

class Canvas;
class Sprite;

/// Where and how a sprite lands: the world position of its pivot, a rotation about z in
/// degrees, a scale (negative mirrors) and a tint.
struct SpritePlacement {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    Color color;
};

class DrawContext {
public:
    DrawContext(Canvas& canvas, const View& view) : m_canvas(canvas), m_view(view) {}

    Canvas& GetCanvas() const { return m_canvas; }
    const View& GetView() const { return m_view; }

    void DrawSprite(const Sprite& sprite, const SpritePlacement& at) const;
    /// A filled or outlined rectangle in canvas pixels.
    void FillRect(Rect canvasPixels, Color color) const;
    void OutlineRect(Rect canvasPixels, Color color) const;
    void Line(Vec2 fromCanvas, Vec2 toCanvas, Color color) const;
    /// One line of text at `pixelSize`, its top-left corner (or its centre) at a canvas point;
    /// rendered on every call, so for overlays rather than the scene's labels.
    void Text(std::string_view text, Vec2 canvasPoint, int pixelSize, Color color,
              bool centred = false) const;

private:
    Canvas& m_canvas;
    View m_view;
};

} // namespace sl
