#pragma once
// Degrees and radians: the scene and level data turn in degrees, the maths library and the
// physics in radians. Every conversion in the game goes through here, so a replay computes
// every angle with the same factor.

namespace sl {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr float kRadiansPerDegree = static_cast<float>(kPi / 180);
inline constexpr float kDegreesPerRadian = 1 / kRadiansPerDegree;

constexpr float Radians(float degrees) {
    return degrees * kRadiansPerDegree;
}
constexpr float Degrees(float radians) {
    return radians * kDegreesPerRadian;
}

} // namespace sl
