// The buttons at the end of the presentation, their actions, and the share with its reward.
#include "app/dimension_utils.h"
#include "app/screenshot.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "engine/services/clock.h"
#include "platform/social_setting.h"
#include "progress/shared_object.h"
#include "results/result_store.h"
#include "results/score_layer.h"
#include "results/share_reward.h"

using namespace yume;

namespace {

constexpr int kButtonsZ = 2;
constexpr float kRemoveAfterFinish = 0.5f;
constexpr float kBalloonDrop = 10;

// Where each of the result's buttons sits and what it does.
struct ButtonPlace {
    int tag;
    const char* normal;
    const char* pressed;
    Vec2 ratio;
    void (ScoreLayer::*action)(Ref* sender);
};

} // namespace

void ScoreLayer::buildButtons() {
    _buttons = Menu::create();
    _buttons->setPosition(0, 0);
    _buttons->setTouchPriority(kMenuPriority);
    addChild(_buttons, kButtonsZ, kTagMenu);
    // The share button is gold when this round offers a reward; the tier is known only below,
    // so the share button is dressed there.
    const ButtonPlace places[] = {
        {kTagFinish, "btn_half_finish.png", "btn_half_finish_on.png", {0.5f, 0.1f}, &ScoreLayer::menuFinish},
        {kTagContinue, "btn_half_menu_saikai.png", "btn_half_menu_saikai_on.png", {0.75f, 0.1f},
         &ScoreLayer::menuContinue},
        {kTagLeave, "btn_half_chudan.png", "btn_half_chudan_on.png", {0.25f, 0.1f}, &ScoreLayer::buttonTitle},
    };
    for (const ButtonPlace& place : places) {
        auto item = MenuItemImage::create(place.normal, place.pressed,
                                          [this, action = place.action](Ref* sender) { (this->*action)(sender); });
        if (!item) {
            log("#### ScoreLayer: no button image %s", place.normal);
            continue;
        }
        item->setAnchorPoint({0.5f, 0.5f});
        item->setPosition(DimensionUtils::convertPointBaseRatio(place.ratio.x, place.ratio.y));
        item->setTag(place.tag);
        item->setVisible(false);
        _buttons->addItem(item);
        _buttonItems[place.tag - kFirstButtonTag] = item;
    }
}

void ScoreLayer::computeShareTier() {
    const results::ExperienceGain& exp = _settlement.experience;
    _shareTier = results::shareRewardTier(Clock::shared().localTime(), exp.remainAfter, exp.level,
                                          results::lastShareStamp());
    const bool gold = _shareTier > 0;
    auto item = MenuItemImage::create(gold ? "btn_twitter_gold.png" : "btn_twitter.png",
                                      gold ? "btn_twitter_gold_on.png" : "btn_twitter_on.png",
                                      [this](Ref* sender) { postToTwitter(sender); });
    if (!item) {
        log("#### ScoreLayer: no share button image");
        return;
    }
    item->setAnchorPoint({0.5f, 0.5f});
    item->setPosition(DimensionUtils::convertPointBaseRatioWithoutFooter(0.7f, 0.85f));
    item->setTag(kTagShare);
    item->setVisible(false);
    _buttons->addItem(item);
    _buttonItems[kTagShare - kFirstButtonTag] = item;
    if (!gold) return;

    Ptr<Sprite> balloon = Sprite::createWithSpriteFrameName(results::shareBalloonFrame(_shareTier));
    if (!balloon) {
        log("#### ScoreLayer: no balloon for share tier %d", _shareTier);
        return;
    }
    const Size size = item->getContentSize();
    balloon->setAnchorPoint({0.5f, 0});
    balloon->setPosition(size.width / 2, size.height - kBalloonDrop);
    balloon->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.3f, 1.05f), ScaleTo::create(0.3f, 0.95f))));
    item->addChild(balloon, 1, kTagBalloon);
}

MenuItem* ScoreLayer::getButton(int tag) const {
    const int index = tag - kFirstButtonTag;
    if (!_buttons || index < 0 || index >= static_cast<int>(_buttonItems.size())) return nullptr;
    MenuItem* item = _buttonItems[static_cast<size_t>(index)].get();
    return item && item->getParent() == _buttons.get() ? item : nullptr;
}

void ScoreLayer::showButton(int tag) {
    if (MenuItem* item = getButton(tag)) item->setVisible(true);
}

void ScoreLayer::menuContinue(Ref*) {
    Ptr<ScoreLayer> keepAlive(this);
    _source->setYakuButtonVisible(true);
    _source->setMatchTouchEnabled(true);
    setTouchEnabled(false);
    AudioEngine::shared().playEffect("se_taiko.mp3");
    _source->restart();
    removeFromParent();
}

void ScoreLayer::menuFinish(Ref*) {
    AudioEngine::shared().playEffect("se_tap.mp3");
    // One finish per match, however often the button is tapped in the last half second.
    _buttons->setEnabled(false);
    results::storeGameResult();
    _source->setMatchTouchEnabled(true);
    // The layer keeps taking every touch until it goes: the match is being left, and nothing of
    // it (the table, the menu button) may answer before the doors close over it.
    _source->finishGame();
    runAction(Sequence::create(DelayTime::create(kRemoveAfterFinish), RemoveSelf::create()));
}

void ScoreLayer::buttonTitle(Ref* sender) {
    AudioEngine::shared().stopBackgroundMusic();
    SharedObject::shared().buttonTitle(sender);
}

void ScoreLayer::postToTwitter(Ref*) {
    AudioEngine::shared().playEffect("se_tap.mp3");
    if (_shareTier > 0) {
        if (MenuItem* share = getButton(kTagShare)) share->removeChildByTag(kTagBalloon);
        results::storeShareReward(results::shareReward(_shareTier), results::shareStamp(Clock::shared().localTime()));
        _shareTier = 0;
    }
    // The host gets no path to a picture that could not be written.
    const std::string path = app::saveScreenShot() ? app::screenshotPath() : std::string();
    const std::string text = results::shareText(_charName, SharedObject::shared().storeLink());
    SocialSetting::postToTwitter(text, path);
}
