// The banner of a finished match: the result label with its echo, the glowing background, the
// shake, the fire and, for a won match, sparkles and falling confetti.
#include <array>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/nodes/particle_system.h"
#include "engine/services/audio.h"
#include "results/score_layer.h"

using namespace yume;

namespace {

constexpr int kBannerZ = 150;
constexpr int kBannerBackZ = 1;
constexpr int kFireZ = 160;
constexpr float kConfettiInterval = 10.2f;
constexpr int kBackgroundPulses = 10000;

// Where the sparkles sit on the banner, as fractions of its size.
constexpr std::array<Vec2, 7> kSparklePoints = {{
    {0.08f, 0.75f},
    {0.22f, 0.2f},
    {0.38f, 0.9f},
    {0.52f, 0.1f},
    {0.66f, 0.85f},
    {0.8f, 0.25f},
    {0.94f, 0.7f},
}};

Ptr<ActionInterval> shake() {
    auto once = Sequence::create(MoveTo::create(0.02f, {10, 0}), MoveTo::create(0.02f, {0, 0}),
                                 MoveTo::create(0.02f, {-10, 0}), MoveTo::create(0.02f, {0, 0}));
    return Repeat::create(once, 3);
}

} // namespace

void ScoreLayer::addSparkles(Sprite* banner) {
    const Size size = banner->getContentSize();
    for (size_t i = 0; i < kSparklePoints.size(); ++i) {
        Ptr<Sprite> sparkle = Sprite::createWithSpriteFrameName("kirakira.png");
        if (!sparkle) {
            log("#### ScoreLayer: no frame kirakira.png");
            return;
        }
        sparkle->setAnchorPoint({0.5f, 0.5f});
        sparkle->setPosition(size.width * kSparklePoints[i].x, size.height * kSparklePoints[i].y);
        sparkle->setScale(0.3f);
        // Out of step with each other, so they twinkle rather than pulse together.
        auto pulse = Sequence::create(ScaleTo::create(0.4f + 0.05f * i, 1.0f),
                                      ScaleTo::create(0.4f + 0.05f * i, 0.3f));
        sparkle->runAction(RepeatForever::create(pulse));
        banner->addChild(sparkle, 1);
    }
}

void ScoreLayer::playResultBanner() {
    const Vec2 point{0.5f * _winW, 0.75f * _winH - 140 - _banner->getContentSize().height / 2};
    for (Sprite* sprite : {_banner.get(), _bannerEcho.get(), _bannerBack.get()}) {
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(point);
        sprite->setOpacity(0);
        sprite->setCascadeOpacityEnabled(true);
    }
    _banner->setScale(2);
    _bannerEcho->setScale(0.7f);
    _banner->setVisible(false);
    _bannerEcho->setVisible(false);
    addChild(_bannerBack, kBannerBackZ, kTagBannerBack);
    addChild(_bannerEcho, kBannerZ, kTagBannerEcho);
    addChild(_banner, kBannerZ + 1, kTagBanner);

    const bool won = _settlement.playerWon;
    // Made only now: the banner of a round that does not end the match is never shown.
    if (won) addSparkles(_banner.get());
    auto landed = CallFunc::create([this, point, won] {
        AudioEngine::shared().playEffect("se_result.mp3");
        if (!ParticleSystem::addOneShot(this, "fire.plist", point, kFireZ)) log("#### ScoreLayer: no particle fire.plist");
        runAction(shake());
        if (won) {
            _source->makeKamifubuki();
            schedule([this](float) { _source->makeKamifubuki(); }, kConfettiInterval, "kamifubuki");
        }
    });
    _banner->runAction(Sequence::create(
        Show::create(), Spawn::create(FadeIn::create(0.2f), ScaleTo::create(0.2f, 0.7f)), landed));
    _bannerEcho->runAction(
        Sequence::create(Show::create(), FadeIn::create(0.2f),
                         Spawn::create(FadeOut::create(0.2f), ScaleTo::create(0.2f, 1.0f))));
    auto pulse = Sequence::create(FadeTo::create(1.0f, 220), FadeTo::create(1.0f, 50));
    _bannerBack->runAction(Sequence::create(FadeIn::create(0.5f), Repeat::create(pulse, kBackgroundPulses)));
}
