/*
 * Computes rounding, angle, polygon, time and bit-mask results from the arguments, apart from the
 * two time helpers, which read a clock. Several helpers rest on a shared one: snapping and integer
 * rounding on RoundToEven(), the arc functions on Repeat360(), and the mask functions on Bit().
 * Degenerate input such as an empty range, a zero vector or an empty polygon is mostly handled by
 * an early return before the main formula.
 */
#include "core/Utils.h"

#include "platform/app/UtcClock.h"
#include "platform/math/Angle.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace sl {
namespace {

// The game's timestamps count from 08:00 UTC on the first day of 1970.
constexpr double EPOCH_OFFSET_SECONDS = 8.0 * 3600.0;

// Zero counts as positive.
float Sign(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}

uint32_t Bit(int index) {
    // Masking with 31 keeps the shift within the width of the type: index 33 gives bit 1 and -1
    // gives bit 31.
    return 1u << (static_cast<uint32_t>(index) & 31u);
}

} // namespace

float Utils::RoundToEven(float value) {
    if (!std::isfinite(value)) return value;
    const float floor = std::floor(value);
    const float frac = value - floor; // exact for floats
    if (frac < 0.5f) return floor;
    if (frac > 0.5f) return floor + 1.0f;
    // An exact half goes to whichever neighbour is even: -2.5 has floor -3, which is odd, so the
    // result is -2.
    return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

int Utils::RoundToEvenInt(float value) {
    if (std::isnan(value)) return 0;
    // Compared as double because a float cannot hold INT_MAX exactly. Infinities pass through
    // RoundToEven() and saturate below.
    const double rounded = RoundToEven(value);
    if (rounded <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (rounded >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(rounded);
}

float Utils::Snap(float pos, float snapTo) {
    // This also keeps zero and negative steps out of the division. On a step of 0.5, 7.3 becomes
    // 14.6 steps, rounds to 15 and gives 7.5.
    if (snapTo < 0.1f) return pos;
    return RoundToEven(pos / snapTo) * snapTo;
}

Vec3 Utils::Snap(Vec3 pos, float snapTo) {
    return {Snap(pos.x, snapTo), Snap(pos.y, snapTo), Snap(pos.z, snapTo)};
}

Vec2 Utils::Snap(Vec2 pos, float snapTo) {
    return {Snap(pos.x, snapTo), Snap(pos.y, snapTo)};
}

bool Utils::Approximately(float a, float b, float epsilon) {
    return std::fabs(a - b) < epsilon;
}

bool Utils::ApproximatelyZero(float a, float epsilon) {
    return a > 0 ? a < epsilon : a > -epsilon;
}

float Utils::NormalizeMag(Vec2& v) {
    if (v.x == 0.0f) {
        if (v.y == 0.0f) {
            v = {0, 0};
            return 0;
        }
        const float mag = std::fabs(v.y);
        v = {0, Sign(v.y)};
        return mag;
    }
    if (v.y == 0.0f) {
        const float mag = std::fabs(v.x);
        v = {Sign(v.x), 0};
        return mag;
    }
    const float mag = v.Length();
    // Guards the division in case the length of very small components comes out as 0.
    if (mag != 0.0f)
        v = v / mag;
    else
        v = {0, 0};
    return mag;
}

float Utils::EaseCubic(float ratio) {
    const float r = std::clamp(ratio, 0.0f, 1.0f);
    return 3.0f * r * r - 2.0f * r * r * r;
}

float Utils::EaseCubic(float start, float end, float ratio) {
    return start + (end - start) * EaseCubic(ratio);
}

float Utils::Interpolate(float from, float to, float min, float max, float val) {
    const float range = max - min;
    if (range == 0.0f) return from;
    // An inverted range works too: min 10, max 0 and val 2.5 give -7.5 / -10 = 0.75.
    const float t = std::clamp((val - min) / range, 0.0f, 1.0f);
    return from + (to - from) * t;
}

float Utils::Loop(float val, float min, float max) {
    // Written as a negation so that a NaN bound also returns here.
    if (!(max > min)) return val;
    const float step = max - min;
    // A step that no longer changes the value (huge or infinite values) ends the loop.
    while (val < min) {
        const float next = val + step;
        if (next == val) break;
        val = next;
    }
    // The maximum itself is kept: in [0, 360], 360 stays and 370 becomes 10.
    while (val > max) {
        const float next = val - step;
        if (next == val) break;
        val = next;
    }
    return val;
}

float Utils::Repeat360(float x) {
    const float r = x - std::floor(x / 360.0f) * 360.0f;
    // Rounding can land a tiny negative x on 360 itself, which is the same angle as 0.
    return r >= 360.0f || r < 0.0f ? 0.0f : r;
}

float Utils::ClampAngle(float angle, float min, float max) {
    // Shifting the arc's middle to 180 moves the arc away from the wrap at 0, so plain comparisons
    // work. For the arc -30 to 30 the shift is 180 and the bounds become 150 and 210; an angle of
    // 350 becomes 170, is inside, and returns as -10.
    const float shift = 180.0f - (min + max) * 0.5f;
    const float lo = Repeat360(min + shift);
    const float hi = Repeat360(max + shift);
    float a = Repeat360(angle + shift);
    // Lower bound first, then upper: defined even when the bounds come out inverted.
    if (a < lo)
        a = lo;
    else if (a > hi)
        a = hi;
    return a - shift;
}

bool Utils::IsWithinAngle(float angle, float min, float max) {
    // Measuring both from min removes the wrap: for 350 to 10, an angle of 5 gives 15 < 20. The
    // end of the arc is excluded.
    return Repeat360(angle - min) < Repeat360(max - min);
}

Quat Utils::ShortestArcFromXAxis(Vec2 direction) {
    const double len =
        std::hypot(static_cast<double>(direction.x), static_cast<double>(direction.y));
    if (len == 0.0) return {};
    const double ux = direction.x / len;
    // Half-angle formulas: w is the cosine and z the sine of half the turn, with z taking its sign
    // from direction.y. Straight up gives ux 0 and both about 0.707. The clamps at 0 keep rounding
    // from feeding a negative number to the square root.
    const double w = std::sqrt(std::max(0.0, (1.0 + ux) * 0.5));
    const double z =
        std::copysign(std::sqrt(std::max(0.0, (1.0 - ux) * 0.5)), static_cast<double>(direction.y));
    return {0, 0, static_cast<float>(z), static_cast<float>(w)};
}

Quat Utils::GetDirectionRotation(Vec2 direction) {
    if (direction.y != 0.0f) {
        const Quat arc = ShortestArcFromXAxis(direction);
        // Keeps the arc when the direction is so near the negative x axis that z rounds to 1;
        // other directions go through atan2.
        if (arc.z == 1.0f) return arc;
    }
    return Quat::AboutZ(Degrees(std::atan2(direction.y, direction.x)));
}

bool Utils::IsPointInPolygon(Vec2 point, std::span<const Vec2> polygon) {
    bool inside = false;
    if (polygon.empty()) return inside;
    // Starting j at the last vertex includes the edge that closes the polygon.
    size_t j = polygon.size() - 1;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[j];
        // Only edges with ends on different sides of the point's height count, which also rules
        // out a zero b.y - a.y. Each such edge crossing to the right of the point flips the
        // result.
        if ((a.y > point.y) != (b.y > point.y) &&
            point.x < (point.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x)
            inside = !inside;
        j = i;
    }
    return inside;
}

Vec3 Utils::FindCenter(std::span<const Vec3> targets) {
    if (targets.empty()) return {};
    Vec3 lo = targets.front();
    Vec3 hi = lo;
    for (const Vec3& p : targets) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return lo + (hi - lo) * 0.5f;
}

int Utils::GetUnixTimestamp() {
    const double seconds = std::trunc(UtcClock::Now() - EPOCH_OFFSET_SECONDS);
    if (!(seconds > static_cast<double>(INT_MIN))) return INT_MIN;
    if (seconds >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(seconds);
}

bool Utils::GetTimeIncrementPassed(float time) {
    const float t = Time::timeSinceLevelLoad();
    const float dt = Time::deltaTime();
    // The remainder drops when a multiple is crossed: with a period of 2, t 4.1 and dt 0.3, it
    // goes from 1.8 to 0.1.
    return std::fmod(t - dt, time) > std::fmod(t, time);
}

float Utils::NormalizeScreenRatioTo1080X(std::optional<float> cameraAspect, float ratio) {
    if (!cameraAspect) return ratio;
    // On a 4:3 camera the factor is 0.75, so a ratio of 0.5 becomes 0.375.
    return (*cameraAspect * ASPECT_16_9_INV) * ratio;
}

float Utils::NormalizeScreenRatioTo1080Y(std::optional<float> cameraAspect, float ratio) {
    if (!cameraAspect) return ratio;
    return ((1.0f / *cameraAspect) * ASPECT_16_9) * ratio;
}

bool Utils::IsInLayerMask(const GameObject& object, int mask) {
    // Taken as a signed value: only bits 0..30 can give a positive result.
    return (mask & static_cast<int>(Bit(object.Layer()))) > 0;
}

int Utils::MaskSetAt(int mask, int index) {
    return mask | static_cast<int>(Bit(index));
}

int Utils::MaskUnsetAt(int mask, int index) {
    return mask & ~static_cast<int>(Bit(index));
}

bool Utils::MaskIsSet(int mask, int index) {
    return (mask & static_cast<int>(Bit(index))) != 0;
}

} // namespace sl
