// Yaku announcements: each new yaku's title image with its sound and celebration, one after the
// other, and the confetti of the round result.
#include <cstdio>

#include "app/load_data.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "match/game_scene.h"
#include "match/yaku_effect_points.h"
#include "match/yaku_effects.h"

using namespace yume;

namespace {

constexpr int kTitleZ = 180;
constexpr int kFireZ = 181;
constexpr int kConfettiZ = 201;
constexpr float kEnterTime = 0.1f;

// The yaku index of a name "yaku_%d.png"; -1 for anything else.
int yakuIndexOf(const std::string& name) {
    for (int index = 0; index < match::kYakuCount; ++index) {
        char image[32];
        std::snprintf(image, sizeof image, "yaku_%d.png", index);
        if (name == image) return index;
    }
    return -1;
}

// How long a title stays between its entrance and its exit: its row's time, longer for a set yaku
// that is the last one before the decision.
float stayTime(int index, bool last) {
    const match::YakuInfo& yaku = match::yakuInfo(index);
    return last ? yaku.stayLast : yaku.stay;
}

// The announcement's sound: the row's own, else the usual one of the round's mood.
const char* announceSound(int index, bool mood) {
    const match::YakuInfo& yaku = match::yakuInfo(index);
    const char* own = mood ? yaku.moodSound : yaku.sound;
    return *own ? own : mood ? "se_yaku2.mp3" : "se_yaku.mp3";
}

} // namespace

void GameScene::showYaku() {
    // A name that is no yaku image would show nothing; leave it out rather than stall the turn.
    std::erase_if(_yakuEffectList, [](const std::string& name) {
        if (yakuIndexOf(name) >= 0) return false;
        log("#### showYaku: %s is no yaku", name.c_str());
        return true;
    });
    if (_yakuEffectList.empty()) {
        afterYakuShown();
        return;
    }
    const std::string name = _yakuEffectList.front();
    _yakuEffectList.erase(_yakuEffectList.begin());
    announceYaku(name, yakuIndexOf(name), _yakuEffectList.empty());
}

void GameScene::announceYaku(const std::string& name, int index, bool last) {
    log("### yaku_sprite %s", name.c_str());
    Ptr<Sprite> title = LoadData::shared().spriteWithName(name);
    if (!title) {
        // An empty sprite keeps the timing, so the turn goes on without the picture.
        log("#### yaku_sprite %s has no image", name.c_str());
        title = Sprite::create();
    }
    title->setName(name);

    if (match::yakuInfo(index).celebrated) {
        if (_flowerPoints.empty() || _raindropPoints.empty()) makeEffectPoints();
        match::CelebrationStage stage{this, _winW, _winH, _yField, {}, _flowerPoints, _raindropPoints};
        stage.moverBrights = state().pile(!state().computerMoving(), match::kRankBright);
        match::celebrateYaku(index, stage);
    }

    const Vec2 centre{_winW / 2, _yField};
    Ptr<FiniteTimeAction> enter;
    if (state().koikoi) {
        AudioEngine::shared().playEffect(announceSound(index, true));
        // In the koi-koi mood the title sweeps in from the mover's side.
        const float side = state().computerMoving() ? 0.0f : _winW;
        if (match::yakuInfo(index).counting()) {
            if (Ptr<ParticleSystem> fire =
                    match::addEffectParticles(this, "bigfire2.plist", {side, _yField - 20}, kFireZ))
                fire->runAction(Sequence::create(DelayTime::create(0.05f),
                                                 MoveTo::create(0.1f, {_winW / 2, _yField - 20})));
        }
        title->setPosition(side, _yField);
        enter = Spawn::create(FadeIn::create(kEnterTime), MoveTo::create(kEnterTime, centre));
    } else {
        AudioEngine::shared().playEffect(announceSound(index, false));
        title->setPosition(centre);
        enter = Spawn::create(FadeIn::create(kEnterTime), ScaleTo::create(kEnterTime, 1.0f));
    }
    title->setOpacity(0);
    addChild(title, kTitleZ);
    title->runAction(Sequence::create(enter, DelayTime::create(stayTime(index, last)),
                                      Spawn::create(FadeOut::create(0.1f), ScaleTo::create(0.2f, 3.0f)),
                                      CallFuncN::create([this](Node* gone) {
                                          gone->removeFromParent();
                                          if (_yakuEffectList.empty())
                                              afterYakuShown();
                                          else
                                              showYaku();
                                      })));
}

void GameScene::afterYakuShown() {
    if (_afterYakuShown)
        _afterYakuShown();
    else
        log("#### showYaku: nothing follows the announcements");
}

void GameScene::makeEffectPoints() {
    _flowerPoints = match::flowerPoints();
    _raindropPoints = match::raindropPoints();
}

void GameScene::makeKamifubuki() {
    match::addEffectParticles(this, "kamifubuki_x.plist", {_winW / 2, _winH + 20}, kConfettiZ);
    match::addEffectParticles(this, "kamifubuki_y.plist", {_winW + 20, _winH / 2}, kConfettiZ);
}
