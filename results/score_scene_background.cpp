// The backgrounds of the final result: the moonlit night with falling blossoms and moving water
// after a win, the dim room with a flickering shadow after a loss.
#include "app/dimension_utils.h"
#include "app/load_data.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/nodes/particle_system.h"
#include "results/result_nodes.h"
#include "results/score_scene.h"

using namespace yume;

namespace {

// The values set the drawing order from back to front, so the blossoms fall before the hills but
// behind the water and the glow. The labels and the item, from 20 up, lie over all of these.
constexpr int kBackgroundZ = 1;
constexpr int kMoonZ = 11;
constexpr int kHillsZ = 12;
constexpr int kBlossomZ = 13;
constexpr int kWaterZ = 14;
constexpr int kGlowZ = 15;
constexpr int kMaskZ = 10; // inside the background
// With an item on show the water and the glow sit lower, clear of the picture.
constexpr float kItemDrop = 100;
constexpr int kFlickerCycles = 10000;

Ptr<Sprite> addBackground(Node* parent, const char* frame) {
    Ptr<Sprite> background = LoadData::shared().spriteOrEmpty(frame);
    // Anchored at the middle of its lower edge, so a picture wider than the screen overhangs
    // equally on both sides.
    background->setAnchorPoint({0.5f, 0});
    background->setPosition(DimensionUtils::convertPointBaseRatio(0.5f, 0));
    parent->addChild(background, kBackgroundZ);
    return background;
}

// The position is in the parent's coordinates, which matters for the mask, whose parent is the
// background and not the scene.
Ptr<Sprite> addLayer(Node* parent, const char* frame, Vec2 anchor, Vec2 position, int z) {
    Ptr<Sprite> sprite = LoadData::shared().spriteOrEmpty(frame);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

} // namespace

void ScoreScene::addWinBackground() {
    addBackground(this, "background_result_win.jpg");
    // In a window 568 high with an item on show, the water's top edge moves from 568 to 468 and
    // the glow's centre from 284 to 184.
    const float drop = showsItem() ? kItemDrop : 0;
    addLayer(this, "tsuki.png", {0.5f, 0.5f}, {0.3f * _winW, 0.8f * _winH}, kMoonZ);
    addLayer(this, "background_result_win_1.png", {0.5f, 1}, {0.5f * _winW, _winH}, kHillsZ);
    if (Ptr<ParticleSystem> blossoms = ParticleSystem::create("sakura_fubuki_win.plist")) {
        blossoms->setPosition(_winW / 2, _winH / 2);
        addChild(blossoms, kBlossomZ);
    } else {
        log("#### ScoreScene: no particle sakura_fubuki_win.plist");
    }
    Ptr<Sprite> water =
        addLayer(this, "background_result_win_3.png", {0.5f, 1}, {0.5f * _winW, _winH - drop}, kWaterZ);
    // RepeatForever starts the wave again each time it ends, so the water moves for as long as the
    // scene stands.
    water->runAction(RepeatForever::create(Waves3D::create(100, {20, 50}, 10, 10)));
    addLayer(this, "background_result_win_4.png", {0.5f, 0.5f}, {0.5f * _winW, 0.5f * _winH - drop}, kGlowZ);
}

void ScoreScene::addLoseBackground() {
    Ptr<Sprite> background = addBackground(this, "background_result.jpg");
    const Size size = background->getContentSize();
    // The mask is a child of the background, with its upper right corner on the background's, so
    // the two stay aligned wherever the background is placed.
    Ptr<Sprite> mask =
        addLayer(background.get(), "background_result_mask.png", {1, 1}, {size.width, size.height}, kMaskZ);
    ActionList flicker;
    // Eight fades of 0.1 seconds make one pass of 0.8 seconds. Ten thousand passes last about 8000
    // seconds, over two hours, after which the shadow rests at opacity 60.
    for (uint8_t opacity : {120, 40, 20, 80, 0, 100, 0, 60})
        flicker.push_back(FadeTo::create(0.1f, opacity));
    mask->runAction(Repeat::create(Sequence::create(std::move(flicker)), kFlickerCycles));
}
