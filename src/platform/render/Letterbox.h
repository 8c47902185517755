#pragma once
// Where the canvas lands in a window: as large as fits, by a whole factor when the window is at
// least the canvas's size (or by any factor, "fit"), centred with bars on the other sides. Input
// maps window points back through the same rectangle, so touches in the bars land outside the
// canvas.

#include "platform/math/Vec.h"

namespace sl {

struct Letterbox {
    Rect target; // in window pixels

    static Letterbox Fit(int windowW, int windowH, int canvasW, int canvasH,
                         bool wholeSteps = true);
    /// A window pixel as a canvas pixel (outside the canvas in the bars).
    Vec2 ToCanvas(Vec2 window, int canvasW, int canvasH) const;
};

} // namespace sl
