#pragma once
// Small stateless math helpers: snapping, tolerant comparisons, easing, angles, polygons,
// screen-ratio normalisation, bit masks and the bounding-box centre used by the follow camera.

#include "platform/math/Vec.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace sl {

class GameObject;

class Utils {
public:
    static constexpr float ASPECT_16_9 = 16.0f / 9.0f;
    static constexpr float ASPECT_16_9_INV = 1.0f / ASPECT_16_9;

    Utils() = delete;

    /// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static float RoundToEven(float value);
    /// RoundToEven as an int, saturating at the ends of the int range (NaN gives 0).
    static int RoundToEvenInt(float value);

    /// `pos` on the grid of step `snapTo`; steps below 0.1 leave it unchanged.
    static float Snap(float pos, float snapTo);
    static Vec3 Snap(Vec3 pos, float snapTo);
    static Vec2 Snap(Vec2 pos, float snapTo);

    /// |a - b| < epsilon (strict).
    static bool Approximately(float a, float b, float epsilon);
    static bool ApproximatelyZero(float a, float epsilon);

    /// Makes `v` a unit vector in place and returns its former length; axis-aligned vectors
    /// come out exact, the zero vector stays zero.
    static float NormalizeMag(Vec2& v);
    /// A quarter turn counter-clockwise: (-y, x).
    static Vec2 GetVector2Tangent(Vec2 v) { return {-v.y, v.x}; }
    /// A quarter turn clockwise: (y, -x).
    static Vec2 GetVector2TangentR(Vec2 v) { return {v.y, -v.x}; }

    /// Smoothstep of `ratio` clamped to [0, 1].
    static float EaseCubic(float ratio);
    static float EaseCubic(float start, float end, float ratio);
    /// Maps `val` from [min, max] onto [from, to], clamped; `from` when the range is empty.
    static float Interpolate(float from, float to, float min, float max, float val);
    /// Wraps `val` into [min, max] by whole steps of (max - min). An empty or inverted range
    /// (max <= min) returns `val` unchanged, and so does a value too large for a step to move.
    static float Loop(float val, float min, float max);
    /// Clamps an angle to the arc [min, max], measured around the arc's middle; the result is
    /// not wrapped back into [0, 360).
    static float ClampAngle(float angle, float min, float max);
    /// Whether `angle` lies on the arc going counter-clockwise from `min` to `max`.
    static bool IsWithinAngle(float angle, float min, float max);
    /// The rotation about z that points the x axis along `direction`.
    static Quat GetDirectionRotation(Vec2 direction);
    /// The shortest-arc rotation turning (1, 0, 0) onto (direction.x, direction.y, 0).
    static Quat ShortestArcFromXAxis(Vec2 direction);
    /// Even-odd crossing test; an empty polygon contains nothing.
    static bool IsPointInPolygon(Vec2 point, std::span<const Vec2> polygon);
    /// The centre of the axis-aligned box around `targets`; the zero vector when empty.
    static Vec3 FindCenter(std::span<const Vec3> targets);

    template <class T>
    static void Swap(T& a, T& b) {
        using std::swap;
        swap(a, b);
    }
    /// `size` copies of `value` (none for a size of 0 or below).
    template <class T>
    static std::vector<T> CreateFilledArray(int size, const T& value) {
        return std::vector<T>(size > 0 ? static_cast<size_t>(size) : 0u, value);
    }

    /// Whole seconds since 1970-01-01 08:00:00 UTC (the game's epoch), cut toward zero.
    static int GetUnixTimestamp();
    /// Whether the last frame crossed a whole multiple of `time` (scaled, since level load).
    static bool GetTimeIncrementPassed(float time);
    /// Scales a horizontal screen ratio authored for 16:9 to the camera's aspect. The camera
    /// is given by its aspect (there is no camera class until the render layer brings one);
    /// nullopt stands for no camera and returns `ratio`.
    static float NormalizeScreenRatioTo1080X(std::optional<float> cameraAspect, float ratio);
    static float NormalizeScreenRatioTo1080Y(std::optional<float> cameraAspect, float ratio);

    /// Whether the object's layer bit is set in `mask` (bit 31 never matches).
    static bool IsInLayerMask(const GameObject& object, int mask);
    static int MaskSetAt(int mask, int index);
    static int MaskUnsetAt(int mask, int index);
    static bool MaskIsSet(int mask, int index);

    /// `x` wrapped into [0, 360).
    static float Repeat360(float x);
};

} // namespace sl
