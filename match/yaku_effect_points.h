#pragma once
// The fixed points the celebrations place their flowers and raindrops at, in design coordinates
// (they do not follow the visible size).
#include <vector>

#include "engine/core/geometry.h"

namespace match {

inline constexpr int kFlowerPointCount = 91;
inline constexpr int kRaindropPointCount = 11;

// The area the flowers bloom in.
inline constexpr float kFlowerLeft = 65, kFlowerRight = 273, kFlowerBottom = 201, kFlowerTop = 442;

// 91 points inside the flower area: three hand-placed ones first, then an even spread.
std::vector<yume::Vec2> flowerPoints();
std::vector<yume::Vec2> raindropPoints();

} // namespace match
