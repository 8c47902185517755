#pragma once
// How world space maps onto the canvas: a centre, a scale in canvas pixels per world unit, and
// the canvas size. Canvas pixels count from the top-left corner, y down; world y points up.

#include "platform/math/Vec.h"

namespace sl {

struct View {
    Vec2 center;
    float pixelsPerUnit = 1;
    int width = 640, height = 360;

    /// The view of a camera whose half height is `orthographicSize` world units.
    static View ForCamera(Vec2 center, float orthographicSize, int width, int height) {
        return {center, static_cast<float>(height) / (2.0f * orthographicSize), width, height};
    }
    Vec2 ToCanvas(Vec2 world) const {
        return {(world.x - center.x) * pixelsPerUnit + static_cast<float>(width) * 0.5f,
                static_cast<float>(height) * 0.5f - (world.y - center.y) * pixelsPerUnit};
    }
    Vec2 ToWorld(Vec2 canvas) const {
        return {(canvas.x - static_cast<float>(width) * 0.5f) / pixelsPerUnit + center.x,
                (static_cast<float>(height) * 0.5f - canvas.y) / pixelsPerUnit + center.y};
    }
};

} // namespace sl
