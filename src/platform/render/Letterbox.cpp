/*
 * Fits the canvas by the tighter of the two axis ratios and centres the result; ToCanvas inverts
 * the mapping from the finished rectangle, so rounding is already included.
 */
#include "platform/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace sl {

Letterbox Letterbox::Fit(int windowW, int windowH, int canvasW, int canvasH, bool wholeSteps) {
    const float fx = static_cast<float>(windowW) / static_cast<float>(canvasW);
    const float fy = static_cast<float>(windowH) / static_cast<float>(canvasH);
    float scale = std::min(fx, fy);
    // A 320 by 180 canvas in a 1000 by 700 window goes from 3.125 to 3, giving 960 by 540 at (20,
    // 80). Below 1, flooring would give 0.
    if (scale >= 1 && wholeSteps) scale = std::floor(scale);
    const float w = std::round(static_cast<float>(canvasW) * scale);
    const float h = std::round(static_cast<float>(canvasH) * scale);
    return {{std::floor((static_cast<float>(windowW) - w) / 2),
             std::floor((static_cast<float>(windowH) - h) / 2), w, h}};
}

Vec2 Letterbox::ToCanvas(Vec2 window, int canvasW, int canvasH) const {
    if (target.width <= 0 || target.height <= 0) return {-1, -1};
    return {(window.x - target.x) * static_cast<float>(canvasW) / target.width,
            (window.y - target.y) * static_cast<float>(canvasH) / target.height};
}

} // namespace sl
