/*
 * Plain value types that the maths, physics and scene code pass by copy. Nearly everything is
 * constexpr; the exceptions are the functions that need a square root or trigonometry. Equality
 * compares members exactly, without a tolerance.
 */
#pragma once
// Small value types of the engine: vectors, a rotation, colours and rectangles.

#include "platform/math/Angle.h"

#include <cmath>

namespace sl {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Not guarded against zero: the result then holds infinities or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Built on operator+, so both forms round alike.
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    // With z defaulting to 0, a flat position can be written with two numbers.
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vec2 never turns into a Vec3 unnoticed; XY() is the way back and drops z.
    constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 XY() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

/// A rotation as a unit quaternion (x, y, z, w); the game only turns about z.
struct Quat {
    // The default w of 1 is the rotation by nothing.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quat&) const = default;
    static Quat AboutZ(float degrees) {
        // A quaternion stores half the angle: 90 degrees gives z and w of about 0.707 each, and
        // ZDegrees doubles the angle again.
        const float half = Radians(degrees * 0.5f);
        return {0, 0, std::sin(half), std::cos(half)};
    }
    /// The angle about z in degrees, in (-180, 180].
    float ZDegrees() const { return Degrees(2.0f * std::atan2(z, w)); }
};

struct Color {
    // Opaque white by default.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

/// An axis-aligned rectangle: (x, y) is the minimum corner.
struct Rect {
    // The far corner is derived, not stored: x = 2 with width 3 gives XMax() = 5, and changing x
    // moves the whole rectangle.
    float x = 0, y = 0, width = 0, height = 0;
    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace sl
