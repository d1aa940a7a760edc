#pragma once
// Layout positions to scene coordinates: design points, ratios of the visible area, and ratios
// that keep the 50-point footer strip at the bottom free.
#include "engine/core/geometry.h"

class DimensionUtils {
public:
    static constexpr float kFooterHeight = 50;

    static yume::Vec2 convertPoint(float x, float y);
    static yume::Vec2 convertPointBaseRatio(float rx, float ry);
    // The visible origin is not added here.
    static yume::Vec2 convertPointBaseRatioWithoutFooter(float rx, float ry);
};
