#pragma once
// The celebrations that run beside a yaku's announcement: the yaku's cards turned up in a row,
// with the particles and pictures of that yaku. Nothing waits for them; every element removes
// itself within the announcement's time.
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/nodes/node.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/sprite.h"

namespace match {

// Yaku 0 to 8 have a celebration; the counting yaku (たね, 短冊, かす) have none.
inline constexpr int kCelebratedYakuCount = 9;

inline constexpr int kCelebrationCardZ = 181;
// 三光 and 雨四光 lay their cards over their flowers and raindrops.
inline constexpr int kCelebrationBrightCardZ = 182;
// Height of the row of shown cards, as a fraction of H.
inline constexpr float kCelebrationCardRow = 0.4f;

// Where a celebration plays and what it needs from the table.
struct CelebrationStage {
    yume::Node* layer = nullptr;
    float w = 320, h = 568, yField = 319;
    // The mover's captured brights (its 20-point pile), in pile order.
    std::vector<int> moverBrights;
    // The fixed flower and raindrop points; missing points leave their flowers or drops out.
    std::vector<yume::Vec2> flowerPoints, raindropPoints;
};

struct ShownCard {
    int id;
    float x; // fraction of W
};
// The cards a celebration shows, left to right.
std::vector<ShownCard> celebrationCards(int index, const std::vector<int>& moverBrights);
int celebrationCardZ(int index);

// Starts the celebration of the yaku `index`; indices without one do nothing.
void celebrateYaku(int index, const CelebrationStage& stage);

// A particle effect added to the layer that leaves it when it has finished; null (and logged
// by the engine) when the file is missing.
yume::Ptr<yume::ParticleSystem> addEffectParticles(yume::Node* layer, const std::string& file, yume::Vec2 at,
                                                   int z);
// An atlas picture added to the layer, named after its frame; null and logged when no atlas has it.
yume::Ptr<yume::Sprite> addEffectImage(yume::Node* layer, const std::string& frame, yume::Vec2 at, int z);

// The pictures and particles of each celebration besides its cards (yaku_effect_decor.cpp).
void decorateGokou(const CelebrationStage& stage);
void decorateShikou(const CelebrationStage& stage);
void decorateAmeShikou(const CelebrationStage& stage);
void decorateSankou(const CelebrationStage& stage);
void decorateInoshikacho(const CelebrationStage& stage);
void decorateAkatan(const CelebrationStage& stage);
void decorateAotan(const CelebrationStage& stage);
void decorateHanami(const CelebrationStage& stage);
void decorateTsukimi(const CelebrationStage& stage);

} // namespace match
