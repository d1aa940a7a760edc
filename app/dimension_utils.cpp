/*
 * Maps design points or ratios onto the director's current visible area, so results change when
 * that area does.
 */
#include "app/dimension_utils.h"

#include "engine/nodes/director.h"

using namespace yume;

Vec2 DimensionUtils::convertPoint(float x, float y) {
    auto& d = Director::shared();
    Size design = d.getDesignResolutionSize(), visible = d.getVisibleSize();
    Vec2 origin = d.getVisibleOrigin();
    return {x * visible.width / design.width + origin.x, y * visible.height / design.height + origin.y};
}

Vec2 DimensionUtils::convertPointBaseRatio(float rx, float ry) {
    auto& d = Director::shared();
    Size visible = d.getVisibleSize();
    Vec2 origin = d.getVisibleOrigin();
    return {rx * visible.width + origin.x, ry * visible.height + origin.y};
}

Vec2 DimensionUtils::convertPointBaseRatioWithoutFooter(float rx, float ry) {
    Size visible = Director::shared().getVisibleSize();
    double y = (static_cast<double>(visible.height) - kFooterHeight) * ry + kFooterHeight;
    return {rx * visible.width, static_cast<float>(y)};
}
