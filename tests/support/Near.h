#pragma once
// Vectors compared part by part, each part within a tolerance and its own failure line.

#include "platform/math/Vec.h"

namespace sl::test {

void ExpectNear(Vec2 got, Vec2 want, float tolerance);
/// x and y within `tolerance`, z within `zTolerance`.
void ExpectNear(Vec3 got, Vec3 want, float tolerance, float zTolerance);
/// x and y only: the depth is left out.
void ExpectNearXY(Vec3 got, Vec3 want, float tolerance);

} // namespace sl::test
