#pragma once
// Where the cards lie on the table, in scene points: the hands, the twelve field slots and the
// captured piles. W and H are the visible width and height.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/geometry.h"

namespace match {

inline constexpr int kFieldSlotCount = 12;
inline constexpr float kHandScale = 1.0f;
inline constexpr float kFieldScale = 0.7f;
inline constexpr float kPileScale = 0.6f;
inline constexpr float kYourHandY = 100;

// The centre line of the field.
inline float fieldCentreY(float H) {
    return (H - 50) * 0.5f + 60;
}
inline yume::Vec2 stockPoint(float W, float H) {
    return {W - 30, fieldCentreY(H)};
}

// The spacing of n hand cards spread over `span` points: first the plain share, then the
// spacing used (tightened when the share is narrow, 60 when it is wide).
struct HandSpacing {
    float share;
    float spacing;
};
HandSpacing handSpacing(int n, float span);
inline constexpr float kYourHandSpan = 300;
inline constexpr float kEnemyHandSpan = 120;

// n positions centred on W/2 at y = 100.
std::vector<yume::Vec2> yourHandPoints(int n, float W);
// n overlapping positions along the top edge.
std::vector<yume::Vec2> enemyHandPoints(int n, float H);
// Slot 0 upper right, slot 1 lower right, then column by column to the left.
yume::Vec2 fieldSlotPoint(int slot, float W, float H);

// The captured piles, by rank (20, 10, 5, 1): where card 0 lies and the step between cards.
float pileStartX(int rank, float W);
float pileStep(int rank, size_t count);
inline float yourPileY(float H) {
    return 0.35f * H;
}
inline float enemyPileY(float H) {
    return 0.8f * H;
}

// The tilt of a card put on the field, picked by a draw of R(10).
float rotationForDraw(uint32_t r10);

} // namespace match
