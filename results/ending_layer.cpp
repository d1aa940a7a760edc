/*
 * Plays a timed sequence that is laid out completely in init(): every item and the picture get
 * their own delayed action at once, and no update loop drives them. The picture's action ends in
 * whiteFade(), which starts the profile's, and that one ends in endOfSequence(), where leaving is
 * unlocked and stored for the next time. Touches only ask leaveIfAllowed(), which closes the match
 * in the store before it goes to the title.
 */
#include "results/ending_layer.h"
#include "app/load_data.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/audio.h"
#include "online/season_data.h"
#include "progress/keys.h"
#include "progress/shared_object.h"
#include "results/clear_record.h"
#include "results/final_result_due.h"
#include "results/result_nodes.h"
#include "results/season_entries.h"

using namespace yume;
namespace keys = progress::keys;

namespace {

constexpr int kConfettiZ = 3;
constexpr int kRisingZ = 10;
constexpr int kItemFrameZ = 11;
constexpr int kProfileZ = 200;
constexpr int kPromptZ = 10;
constexpr float kFadeInTime = 1;
constexpr float kItemRise = 1000, kItemRiseTime = 15;
// The rise and the stay follow kPictureAfter: 50 + 7.5 + 3 = 60.5 s, the value of kWhiteFadeAt. A
// change here has to be carried over to the header's constants.
constexpr float kPictureRise = 530, kPictureRiseTime = 7.5f, kPictureStay = 3;
constexpr float kPictureFadeTime = 3;
// Counted from whiteFade(): 3 + 3 + 5 = 11 s, so the sequence ends at 60.5 + 11 = 71.5 s,
// kSequenceLength.
constexpr float kProfileWait = 3, kProfileFadeTime = 3, kProfileStay = 5;
constexpr float kBlinkPeriod = 2.5f;
constexpr int kBlinksPerPeriod = 2;

} // namespace

Ptr<EndingLayer> EndingLayer::create() {
    return makeInit<EndingLayer>();
}

bool EndingLayer::init() {
    const Size visible = Director::shared().getVisibleSize();
    if (!LayerColor::init(Color4B{0, 0, 0, 0}, visible.width, visible.height)) return false;
    _winW = visible.width;
    _winH = visible.height;
    _charNo = progress::get(keys::kCharNo, keys::kCharNoEndingDefault);
    // Read per opponent, so having watched one ending does not unlock another.
    _mayLeave = progress::get(keys::kSkip, _charNo) > 0;
    log("PL: EndingLayer for character %d%s", _charNo, _mayLeave ? ", leavable at once" : "");

    // The layer starts fully transparent and turns black within the first second.
    runAction(FadeTo::create(kFadeInTime, 255));
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setShieldsBeneath(true);
    setTouchEnabled(true);
    AudioEngine::shared().playBackgroundMusic("bgm_ending.mp3", false);

    addConfetti();
    // Character numbers carry the season in the hundreds: 203 belongs to season 2.
    const int season = _charNo / 100;
    const ValueMap& seasonDic =
        valueAt(SharedObject::shared().getSeasonTable(), season_data::seasonFileName(season)).asValueMap();
    addProfile(seasonDic);
    for (int index = 1; index <= kItemsPerOpponent; ++index)
        addItem(index, seasonDic);
    addPicture();
    return true;
}

void EndingLayer::addConfetti() {
    _confetti = ParticleSystem::create("kamifubuki_x_title.plist");
    // The ending plays on without confetti; `_confetti` then stays null, which whiteFade() checks
    // for.
    if (!_confetti) {
        log("#### EndingLayer: no particle kamifubuki_x_title.plist");
        return;
    }
    _confetti->setPosition(_winW + 50, _winH + 50);
    addChild(_confetti, kConfettiZ);
}

// Created invisible and in its final place, so that whiteFade() only has to fade it in.
void EndingLayer::addProfile(const ValueMap& seasonDic) {
    _profile = results::whiteLabel(results::charProfile(seasonDic, _charNo), 14, 280, TextHAlignment::Center);
    _profile->setAnchorPoint({0.5f, 0.5f});
    _profile->setPosition(_winW / 2, _winH / 2 + 50);
    _profile->setOpacity(0);
    addChild(_profile, kProfileZ);
}

void EndingLayer::addItem(int index, const ValueMap& seasonDic) {
    // The index stands in for the level, since each of the nine levels has its own item: for
    // character 203, index 4 is item 234.
    const int itemNo = results::itemNumber(_charNo, index);
    Ptr<Sprite> item = LoadData::shared().imageOr(results::itemPictureFile(itemNo), results::kItemDummyFrame);
    item->setScale(0.8f);
    const Size size = item->getContentSize();

    Ptr<Sprite> frame = LoadData::shared().spriteOrEmpty("frame_item.png");
    frame->setAnchorPoint({0, 0});
    frame->setPosition(0, 0);
    item->addChild(frame, kItemFrameZ);

    Ptr<Label> name =
        results::whiteLabel(results::itemTexts(seasonDic, itemNo).name, 20, 280, TextHAlignment::Center);
    name->setAnchorPoint({0.5f, 1});
    name->setPosition(size.width / 2, -10);
    item->addChild(name);

    // Just below the screen, rising through it one after another.
    item->setAnchorPoint({0.5f, 1});
    // With the anchor on the top edge, y = 0 puts the whole item under the screen whatever its
    // height.
    item->setPosition(_winW / 2, 0);
    addChild(item, kRisingZ);
    // The first item starts at 0 s and the ninth at 5 × 8 = 40 s. The ninth is done at 55 s, while
    // the picture has been rising since 50 s. Each item removes itself after its rise.
    item->runAction(Sequence::create(DelayTime::create(kItemInterval * static_cast<float>(index - 1)),
                                     MoveBy::create(kItemRiseTime, {0, kItemRise}), RemoveSelf::create()));
}

void EndingLayer::addPicture() {
    Ptr<Sprite> picture =
        LoadData::shared().imageOr(results::charPictureFile(_charNo), results::kCharPictureDummyFrame);
    // The frame is a child of the picture; without cascading it would stay opaque while the
    // picture fades out.
    picture->setCascadeOpacityEnabled(true);
    const Size size = picture->getContentSize();
    Ptr<Sprite> frame = LoadData::shared().spriteOrEmpty("frame_char.png");
    frame->setPosition(size.width / 2, size.height / 2);
    picture->addChild(frame);

    picture->setAnchorPoint({0.5f, 1});
    picture->setPosition(_winW / 2, 0);
    addChild(picture, kRisingZ, kTagPicture);
    picture->runAction(Sequence::create(
        DelayTime::create(kPictureAfter), MoveBy::create(kPictureRiseTime, {0, kPictureRise}),
        DelayTime::create(kPictureStay), CallFunc::create([this] { whiteFade(); })));
}

void EndingLayer::whiteFade() {
    // Looked up by tag, not kept in a member: once RemoveSelf has run, getPicture() gives null and
    // no pointer is left behind.
    if (Node* picture = getPicture())
        picture->runAction(Sequence::create(FadeOut::create(kPictureFadeTime), RemoveSelf::create()));
    if (_confetti) _confetti->stopSystem();
    // The wait equals the picture's fade time, so the text begins to appear just when the picture
    // is gone.
    _profile->runAction(Sequence::create(DelayTime::create(kProfileWait), FadeIn::create(kProfileFadeTime),
                                         DelayTime::create(kProfileStay),
                                         CallFunc::create([this] { endOfSequence(); })));
}

// Reached only through the profile's action, so an ending left early does not store "skip" here.
// `_mayLeave` is set for this showing, the stored key for later ones.
void EndingLayer::endOfSequence() {
    _finished = true;
    _mayLeave = true;
    _touchPrompt = LoadData::shared().spriteOrEmpty("touch.png");
    _touchPrompt->setPosition(_winW / 2, 0.2f * _winH);
    addChild(_touchPrompt, kPromptZ);
    _touchPrompt->runAction(RepeatForever::create(Blink::create(kBlinkPeriod, kBlinksPerPeriod)));
    // Watched to the end: next time this ending can be left at once.
    progress::set(keys::kSkip, _charNo, 1);
    progress::flush();
}

bool EndingLayer::onTouchBegan(Touch*) {
    // Claiming the touch is what brings its end to onTouchEnded(), also while leaving is not yet
    // allowed.
    return true;
}

void EndingLayer::onTouchEnded(Touch*) {
    leaveIfAllowed();
}

bool EndingLayer::leaveIfAllowed() {
    if (!_mayLeave) return false;
    // Left: the match's final result and its ending are behind it. Until now a program that
    // ended here played them again on its next launch.
    results::finalResultLeft();
    // The music may still be playing when the player leaves before the end.
    AudioEngine::shared().stopBackgroundMusic();
    SharedObject::shared().buttonTitle();
    return true;
}
