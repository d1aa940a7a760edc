/*
 * Turns card counts, slot numbers and the visible size into positions, steps and tilts. Nothing is
 * stored, so equal arguments give equal layouts. Your hand takes its step from handSpacing, while
 * the enemy's hand uses a fixed 15 points.
 */
#include "match/table_layout.h"

#include "match/round/card_table.h"

namespace match {

HandSpacing handSpacing(int n, float span) {
    if (n <= 0) return {0, 0};
    const float share = span / static_cast<float>(n);
    // Eight cards over 300 points have a share of 37.5 and a spacing of 37.5 - 17.5 / 8 = 35.31;
    // five cards have a share of 60 and use 60.
    const float spacing = share <= 55 ? share - (55 - share) / static_cast<float>(n) : 60;
    return {share, spacing};
}

std::vector<yume::Vec2> yourHandPoints(int n, float W) {
    std::vector<yume::Vec2> points;
    if (n <= 0) return points;
    const float w = handSpacing(n, kYourHandSpan).spacing;
    const float x0 = W * 0.5f - (static_cast<float>(n) * 0.5f) * w;
    points.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        points.push_back({x0 + w * static_cast<float>(i) + w * 0.5f, kYourHandY});
    return points;
}

std::vector<yume::Vec2> enemyHandPoints(int n, float H) {
    std::vector<yume::Vec2> points;
    for (int i = 0; i < n; ++i)
        points.push_back({10 + 15 * static_cast<float>(i), H});
    return points;
}

yume::Vec2 fieldSlotPoint(int slot, float W, float H) {
    const float column = static_cast<float>(slot / 2);
    const float y = fieldCentreY(H) + (slot % 2 == 0 ? 35 : -35);
    // Integer division pairs the slots: slots 4 and 5 both give column 2, so x is W - 166.
    return {W - 85 - 40.5f * column, y};
}

float pileStartX(int rank, float W) {
    switch (rank) {
    case kRankBright:
        return 0.1f * W;
    case kRankTane:
        return 0.3f * W;
    case kRankTanzaku:
        return 0.5f * W;
    default:
        return 0.75f * W;
    }
}

float pileStep(int rank, size_t count) {
    if (rank == kRankBright) return 8;
    if (rank == kRankKasu) return count > 8 ? 4 : count > 5 ? 6 : 8;
    return count > 5 ? 4 : count > 3 ? 6 : 8;
}

float rotationForDraw(uint32_t r10) {
    static constexpr float kAngles[10] = {-25, -20, -15, -10, -5, 5, 10, 15, 15, 20};
    return kAngles[r10 % 10];
}

} // namespace match
