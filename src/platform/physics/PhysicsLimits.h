#pragma once
// The values level data may give the physics. Box2D asserts on what it cannot handle (a
// negative damping, a degenerate outline, a hinge on one body), so values are refused at load,
// with these bounds, before they reach it. No real level comes near them.

namespace sl::physics {

/// World units: positions, offsets, anchors, and a shape's side after scale.
inline constexpr double kMaxCoordinate = 1e6;
/// The smallest side of a box after scale; smaller ones are lost in Box2D's rounding.
inline constexpr double kMinBoxSide = 0.1;
/// The smallest and largest side of a tile cell after scale.
inline constexpr double kMinCellSide = 0.25;
inline constexpr double kMaxCellSide = 1e4;
/// Cells in a tile grid (rows times the longest row).
inline constexpr double kMaxTileCells = 250'000;
/// World units per second, degrees per second.
inline constexpr double kMaxSpeed = 1e5;
inline constexpr double kMaxAngularSpeed = 1e6;
/// Friction, bounciness, damping, gravity scale and mass have no physical meaning this high.
inline constexpr double kMaxFactor = 1e3;
inline constexpr double kMaxMass = 1e6;
/// Hinge limits, in degrees.
inline constexpr double kMaxAngle = 1e6;

} // namespace sl::physics
