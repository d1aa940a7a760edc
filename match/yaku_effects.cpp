/*
 * Plays a yaku's celebration on the stage's layer. celebrateYaku asks celebrationCards for the ids
 * and their places in the row, adds those cards and then calls the yaku's entry in kDecorations.
 * The decorations add their pictures and particles through the two helpers at the end. A missing
 * card or picture is logged and left out, and the rest still plays.
 */
#include "match/yaku_effects.h"

#include <array>

#include "app/load_data.h"
#include "engine/core/log.h"
#include "match/card.h"
#include "match/round/yaku.h"

using namespace yume;

namespace match {

namespace {

constexpr int kRainMan = 114;

// The first three brights of the pile other than the rain man.
std::vector<int> otherBrights(const std::vector<int>& brights) {
    std::vector<int> ids;
    for (int id : brights)
        if (id != kRainMan && ids.size() < 3) ids.push_back(id);
    return ids;
}

// Pairs ids with places from the left and stops at the shorter list, so two ids with three places
// fill the first two.
std::vector<ShownCard> inRow(const std::vector<int>& ids, const std::vector<float>& xs) {
    std::vector<ShownCard> row;
    for (size_t i = 0; i < ids.size() && i < xs.size(); ++i)
        row.push_back({ids[i], xs[i]});
    return row;
}

using Decoration = void (*)(const CelebrationStage&);
// Indexed by the yaku number, so the order has to match the yaku constants. An entry left out
// would be a null pointer and crash when called.
constexpr std::array<Decoration, kCelebratedYakuCount> kDecorations = {
    decorateGokou,  decorateShikou, decorateAmeShikou, decorateSankou,  decorateInoshikacho,
    decorateAkatan, decorateAotan,  decorateHanami,    decorateTsukimi,
};

} // namespace

std::vector<ShownCard> celebrationCards(int index, const std::vector<int>& moverBrights) {
    switch (index) {
    case kGokou:
        return inRow({14, 34, 84, 114, 124}, {0.1f, 0.3f, 0.5f, 0.7f, 0.9f});
    case kShikou:
        return inRow({14, 34, 84, 124}, {0.2f, 0.4f, 0.6f, 0.8f});
    case kAmeShikou: {
        // The rain man takes the leftmost place; the other three depend on what the mover
        // captured, so they come from the pile.
        std::vector<int> ids{kRainMan};
        for (int id : otherBrights(moverBrights))
            ids.push_back(id);
        return inRow(ids, {0.2f, 0.4f, 0.6f, 0.8f});
    }
    case kSankou:
        return inRow(otherBrights(moverBrights), {0.25f, 0.5f, 0.75f});
    case kInoshikacho:
        return inRow({74, 104, 64}, {0.25f, 0.5f, 0.75f});
    case kAkatan:
        return inRow({13, 23, 33}, {0.25f, 0.5f, 0.75f});
    case kAotan:
        return inRow({63, 93, 103}, {0.25f, 0.5f, 0.75f});
    case kHanami:
        return inRow({34, 94}, {0.4f, 0.6f});
    case kTsukimi:
        return inRow({84, 94}, {0.4f, 0.6f});
    default:
        return {};
    }
}

int celebrationCardZ(int index) {
    return index == kSankou || index == kAmeShikou ? kCelebrationBrightCardZ : kCelebrationCardZ;
}

void celebrateYaku(int index, const CelebrationStage& stage) {
    // The range check has to come first, since index is used directly on kDecorations below.
    if (index < 0 || index >= kCelebratedYakuCount || !stage.layer) return;
    for (const ShownCard& shown : celebrationCards(index, stage.moverBrights)) {
        Ptr<Card> card = Card::gameSprite(shown.id);
        if (!card) {
            log("#### celebration: no card %d", shown.id);
            continue;
        }
        card->setPosition(shown.x * stage.w, kCelebrationCardRow * stage.h);
        stage.layer->addChild(card, celebrationCardZ(index));
        card->dispYaku();
    }
    kDecorations[index](stage);
}

Ptr<ParticleSystem> addEffectParticles(Node* layer, const std::string& file, Vec2 at, int z) {
    Ptr<ParticleSystem> particles = ParticleSystem::addOneShot(layer, file, at, z);
    if (particles) particles->setName(file);
    return particles;
}

Ptr<Sprite> addEffectImage(Node* layer, const std::string& frame, Vec2 at, int z) {
    // Looked up before the layer is checked, so a missing picture is logged even without a layer.
    // Callers have to test the result for null.
    Ptr<Sprite> image = LoadData::shared().spriteWithName(frame);
    if (!image) {
        log("#### celebration: no image %s", frame.c_str());
        return nullptr;
    }
    if (!layer) return nullptr;
    image->setName(frame);
    image->setPosition(at);
    layer->addChild(image, z);
    return image;
}

} // namespace match
