/*
 * Joins rectangles by their outer edges and turns direction vectors into rotations or angles.
 */
#include "core/ExtentionMethods.h"

#include "platform/math/Angle.h"

#include <algorithm>
#include <cmath>

namespace sl {

Rect ExtentionMethods::Encapsulate(const Rect& rect, const Rect& other) {
    const float xMin = std::min(rect.XMin(), other.XMin());
    const float yMin = std::min(rect.YMin(), other.YMin());
    const float xMax = std::max(rect.XMax(), other.XMax());
    const float yMax = std::max(rect.YMax(), other.YMax());
    return {xMin, yMin, xMax - xMin, yMax - yMin};
}

Quat ExtentionMethods::GetDirectionRotation(Vec2 direction) {
    // The literal 0.0f stands in for a y of -0, which would turn (-1, -0) by -180 instead of 180
    // degrees.
    if (direction.y == 0.0f) return Quat::AboutZ(Degrees(std::atan2(0.0f, direction.x)));
    return Utils::ShortestArcFromXAxis(direction);
}

float ExtentionMethods::GetDirectionAngle(Vec2 direction) {
    if (std::fabs(direction.y) < ANGLE_ZERO_TOLERANCE) return direction.x >= 0 ? 0.0f : 180.0f;
    // Straight down gives 270, but (0.1, -1) falls through to atan2 and gives about -84.
    if (std::fabs(direction.x) < ANGLE_ZERO_TOLERANCE) return direction.y >= 0 ? 90.0f : 270.0f;
    return Degrees(std::atan2(direction.y, direction.x));
}

} // namespace sl
