// The match scene's set-up, the table's dressing, the opponent's entrance and leaving the scene.
#include <cstdio>
#include <string>

#include "app/load_data.h"
#include "app/scene_manager.h"
#include "app/stain_drift.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/audio.h"
#include "engine/services/random.h"
#include "match/game_scene.h"
#include "match/match_store.h"
#include "match/table_layout.h"
#include "progress/shared_object.h"
#include "results/final_result_due.h"
#include "results/result_store.h"
#include "results/round_settlement.h"
#include "results/score_layer.h"

using namespace yume;

namespace {

// The table's dressing here stays at 200 or below and the entrance uses 12000 to 15100. Status,
// menu button and doors lie above both, with the doors on top so that they cover the rest when
// closed.
constexpr int kStatusZ = 100000;
constexpr int kMenuButtonZ = 100002;
constexpr int kFusumaZ = 100010;
constexpr int kBackgroundZ = 1;
constexpr int kMoodBackgroundZ = 3;
constexpr int kStainZ = 4;
constexpr int kVeilZ = 140;
constexpr int kLabelZ = 200;
constexpr float kDoorsOpenAfter = 0.2f;
// Counted from set-up, the doors open at 0.2 s, the entrance starts at 1.2 s and is sent off 2.0 s
// later, at 3.2 s.
constexpr float kEntranceAfter = 1.2f;
constexpr float kEntranceStay = 2.0f;
constexpr float kStainCheckInterval = 7.0f;
const char* const kFullWidthSpace = "\u3000";

// The entrance's pieces, by tag.
enum BossTag {
    // removeBoss() finds the pieces by these tags, so the scene keeps no pointers to them.
    kUpperStroke = 521,
    kLowerStroke = 522,
    kFlash = 523,
    kBackdrop = 524,
    kPortrait = 525,
    kName = 527,
    kProfile = 528
};

// The anchor decides which way the text grows: {1, 1} keeps the top right corner in place and
// grows left and down, {1, 0} grows left and up.
Ptr<Label> hpLabel(const std::string& text, float fontSize, Vec2 anchor, Vec2 position) {
    Ptr<Label> label = Label::createWithTTF(text, "", fontSize);
    label->setColor({255, 255, 255});
    label->enableShadow({0, 0, 0, 255}, {1, -1});
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

// Fades in over 0.1 s while it runs `motion`.
Ptr<FiniteTimeAction> enterWith(Ptr<FiniteTimeAction> motion) {
    return Spawn::create(FadeIn::create(0.1f), std::move(motion));
}

// The strokes tremble once they are in place: a point up, two down, back again, 0.1 s a step.
Ptr<FiniteTimeAction> thenJitter() {
    // An endless action cannot be a step of a sequence, so this step starts it on the node and
    // ends at once. The moves add up to 1 - 2 + 1 = 0, so the stroke does not drift.
    return CallFuncN::create([](Node* node) {
        node->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(0.1f, {0, 1}), MoveBy::create(0.1f, {0, -2}), MoveBy::create(0.1f, {0, 1}))));
    });
}

} // namespace

namespace {
// The match scene in the running tree; one at a time.
GameScene* gOnScreen = nullptr;
} // namespace

GameScene::GameScene() = default;

GameScene::~GameScene() {
    // Another match scene may have registered itself by now; only this scene's own entry is
    // cleared.
    if (gOnScreen == this) gOnScreen = nullptr;
    log("~GameScene");
}

GameScene* GameScene::onScreen() {
    return gOnScreen;
}

bool GameScene::setUpMatch() {
    _enable_vibe = SharedObject::shared().getEnableVibe();
    const Size visible = Director::shared().getVisibleSize();
    _winW = visible.width;
    _winH = visible.height;
    _yField = match::fieldCentreY(_winH);

    _statusLayer = StatusLayer::create();
    if (_statusLayer)
        addChild(_statusLayer, kStatusZ);
    else
        log("#### match: no status overlay");

    _zOrderCounter = kZOrderCounterStart;

    // The match is opened into _round before the scene is dressed: the mood picture, the
    // entrance's character and the choice between resuming and dealing below all depend on it.
    const match::stored::MatchOpening opening = match::stored::openMatch(_round);
    if (opening.newMatch()) match::stored::storeNewMatchPurses(opening.level);

    char music[32];
    // The lowest bit of the draw picks track 0 or 1.
    std::snprintf(music, sizeof music, "bgm_game_%u.mp3", Random::shared().next() & 1u);
    AudioEngine::shared().playBackgroundMusic(music, true);
    // The rules draw from their own generator; the first match of a run seeds it from this one.
    match::seedRulesRandomFrom(Random::shared());
    // The round takes its copy after the seeding; taken earlier, it would miss the seed on the
    // first match of a run.
    roundState().random = match::rulesRandom();

    const Vec2 centre{_winW / 2, _winH / 2};
    _background = LoadData::shared().spriteOrEmpty("background_premire.jpg");
    _background->setPosition(centre);
    addChild(_background, kBackgroundZ);
    _moodBackground = LoadData::shared().spriteOrEmpty("background_woman.jpg");
    _moodBackground->setPosition(centre);
    _moodBackground->setOpacity(0);
    addChild(_moodBackground, kMoodBackgroundZ);
    // A match opened with a koi-koi call in force gets its mood picture back here, as
    // presentKoikoi() fades it in only at the call itself.
    if (state().koikoi > 0) _moodBackground->runAction(FadeIn::create(0.5f));
    _maskSprite = LoadData::shared().spriteOrEmpty("background_game_mask.png");
    _maskSprite->setPosition(centre);
    addChild(_maskSprite, kVeilZ);

    const std::array<Vec2, 3> stainStarts = {
        {{0.1f * _winW, 0.5f * _winH}, {0.5f * _winW, 0.7f * _winH}, {0.7f * _winW, 0.3f * _winH}}};
    const std::array<float, 3> stainDrift = {30, 20, 10};
    for (size_t i = 0; i < _stains.size(); ++i) {
        _stains[i] = LoadData::shared().spriteOrEmpty("bg_yogore_" + std::to_string(i) + ".png");
        _stains[i]->setAnchorPoint({0, 0.5f});
        _stains[i]->setPosition(stainStarts[i]);
        addChild(_stains[i], kStainZ);
        // The left edge is the anchor, so at width + 50 a stain is wholly off the table. The
        // speeds differ: at a width of 320 the first covers 338 points in 30 s, about 11 a second,
        // the third 146 in 10 s, about 15.
        _stains[i]->runAction(MoveTo::create(stainDrift[i], {_winW + 50, stainStarts[i].y}));
    }

    _fusumaLayer = FusumaLayer::create(false);
    // The doors are optional: without them the match still runs, and fusumaOpen() and
    // fusumaClose() do nothing.
    if (_fusumaLayer) {
        _fusumaLayer->setAnchorPoint({0, 0});
        _fusumaLayer->setPosition(0, 0);
        addChild(_fusumaLayer, kFusumaZ);
        scheduleOnce([this](float) { fusumaOpen(); }, kDoorsOpenAfter, "fusumaOpen");
    } else {
        log("#### match: no doors");
    }

    // The label starts with a full-width space rather than empty text, because its height is
    // measured just below to put the reach line two text lines further from the field.
    _playerHpLabel = hpLabel(kFullWidthSpace, 12, {1, 1}, {_winW - 5, _yField - 45});
    _playerReachLabel =
        hpLabel("", 10, {1, 1}, {_winW - 5, _yField - 45 - 2 * _playerHpLabel->getContentSize().height});
    _enemyHpLabel = hpLabel(kFullWidthSpace, 12, {1, 0}, {_winW - 5, _yField + 45});
    _enemyReachLabel =
        hpLabel("", 10, {1, 0}, {_winW - 5, _yField + 45 + 2 * _enemyHpLabel->getContentSize().height});
    for (Label* label :
         {_playerHpLabel.get(), _playerReachLabel.get(), _enemyHpLabel.get(), _enemyReachLabel.get()})
        addChild(label, kLabelZ);
    log("#### reach_player_text %f", static_cast<double>(_playerReachLabel->getContentSize().width));

    showButton();

    // This test comes before the resume test, since a finished match may still have a saved round
    // that would otherwise be played on.
    if (results::finalResultDue()) {
        // The round result settled this match as over, but the program ended before its final
        // result was left (killed, or the window closed on the result). It goes where the result
        // would have taken it; no further round of it is dealt, and the final result clears it.
        log("#### the saved match is already over; on to its final result");
        results::storeGameResult();
        // finishGame() only queues actions, so the rest of set-up still runs. The doors open at
        // 0.2 s, are told to close at 0.3 s, and the scene changes at 0.6 s.
        finishGame();
    } else if (opening.saikai == 1) {
        continueGame();
    } else {
        // The entrance is only scheduled, and the round starts at once beneath it. A resumed match
        // gets no entrance, even if continueGame() has to deal a new round.
        scheduleOnce([this](float) { showBoss(); }, kEntranceAfter, "showBoss");
        startGame();
    }

    setTouchEnabled(true);
    scrollBackground();
    schedule([this](float) { scrollBackground(); }, kStainCheckInterval, "scrollBackground");
    makeEffectPoints();
    return true;
}

void GameScene::onEnter() {
    Layer::onEnter();
    gOnScreen = this;
    setKeypadEnabled(true);
}

void GameScene::onExit() {
    // As in the destructor, a match scene that entered before this one left keeps its entry.
    if (gOnScreen == this) gOnScreen = nullptr;
    Layer::onExit();
}

void GameScene::keyBackClicked() {
    // Nothing is written: the round resumes from the save made at the start of the turn.
    AudioEngine::shared().stopBackgroundMusic();
    AudioEngine::shared().stopAllEffects();
    SharedObject::shared().buttonTitle();
}

void GameScene::showButton() {
    _menuButtonLayer = MenuButtonLayer::create();
    if (_menuButtonLayer)
        addChild(_menuButtonLayer, kMenuButtonZ);
    else
        log("#### match: no menu button overlay");
}

void GameScene::scrollBackground() { stain_drift::recycle(_stains, _winW); }

void GameScene::showBoss() {
    AudioEngine::shared().playEffect("se_kaminari.mp3");
    const float W = _winW, y = _yField;

    Ptr<Sprite> upper = LoadData::shared().spriteOrEmpty("line_blood.png");
    upper->setAnchorPoint({0, 0.5f});
    // With the left edge as anchor, x = W puts the whole stroke just off the right side; it then
    // sweeps left to -50.
    upper->setPosition(W, y + 50);
    upper->setOpacity(0);
    addChild(upper, 15000, kUpperStroke);
    upper->runAction(Sequence::create(enterWith(MoveTo::create(0.2f, {-50, y + 50})), thenJitter()));

    Ptr<Sprite> lower = LoadData::shared().spriteOrEmpty("line_blood.png");
    lower->setAnchorPoint({0, 0.5f});
    // Turned by 180 degrees about its left edge, the stroke reaches left from its position. It so
    // starts off the left side and sweeps right until its leading end is 50 points past the edge.
    lower->setRotation(180);
    lower->setPosition(-lower->getContentSize().width, y - 50);
    lower->setOpacity(0);
    addChild(lower, 15000, kLowerStroke);
    lower->runAction(Sequence::create(enterWith(MoveTo::create(0.2f, {W + 50, y - 50})), thenJitter()));

    Ptr<Sprite> flash = LoadData::shared().spriteOrEmpty("white_back.png");
    flash->setScale(8);
    flash->setPosition(W / 2, y);
    flash->setOpacity(0);
    addChild(flash, 14000, kFlash);
    ActionList flicker;
    for (int opacity : {120, 40, 20, 80, 0, 100, 0, 60})
        flicker.push_back(FadeTo::create(0.1f, static_cast<uint8_t>(opacity)));
    // Eight steps of 0.1 s make a flicker of 0.8 s, which repeats until removeBoss() stops it.
    flash->runAction(RepeatForever::create(Sequence::create(std::move(flicker))));

    Ptr<Sprite> backdrop = LoadData::shared().spriteOrEmpty("zoom_back_0.jpg");
    backdrop->setPosition(W / 2, y);
    backdrop->setOpacity(0);
    addChild(backdrop, 12000, kBackdrop);
    backdrop->runAction(FadeIn::create(0.1f));
    // The fade and the endless drift run as two actions side by side. At 70 points a second the
    // backdrop moves about 140 points during the 2 s stay, so the way back is not reached.
    backdrop->runAction(
        RepeatForever::create(Sequence::create(MoveBy::create(10, {700, 0}), MoveBy::create(10, {-700, 0}))));

    Ptr<Sprite> portrait = LoadData::shared().characterPicture("img", state().charNo);
    portrait->setPosition(W / 2 + 10, y);
    portrait->setOpacity(0);
    addChild(portrait, 13000, kPortrait);
    // The drift lasts as long as the stay: the portrait goes from W / 2 + 10 to W / 2 - 10 and is
    // about there when it is sent off.
    portrait->runAction(enterWith(MoveBy::create(2, {-20, 0})));

    char nameFile[64];
    // This name is used for the log line only; the picture is looked up by character number.
    std::snprintf(nameFile, sizeof nameFile, "char_str_%d.png", state().charNo);
    log("char_str_str %s", nameFile);
    Ptr<Sprite> name = LoadData::shared().characterPicture("str", state().charNo);
    name->setAnchorPoint({0.5f, 0.5f});
    name->setPosition(0, y - 50);
    name->setOpacity(0);
    addChild(name, 15100, kName);
    // The quick slide and the slow drift take 2.2 s together, a little longer than the stay, so
    // removeBoss() cuts the drift at about 27 of its 30 points.
    name->runAction(
        Sequence::create(enterWith(MoveTo::create(0.2f, {W / 2 - 10, y - 50})), MoveBy::create(2, {30, 0})));

    Ptr<Sprite> profile = LoadData::shared().characterPicture("pr", state().charNo);
    profile->setAnchorPoint({0.5f, 0});
    profile->setPosition(W + profile->getContentSize().width, y + 50);
    profile->setOpacity(0);
    addChild(profile, 15100, kProfile);
    profile->runAction(
        Sequence::create(enterWith(MoveTo::create(0.2f, {W / 2 + 10, y + 50})), MoveBy::create(2, {-5, 0})));

    scheduleOnce([this](float) { removeBoss(); }, kEntranceStay, "removeBoss");
}

void GameScene::removeBoss() {
    // The upper stroke stands for the whole entrance. Without it there is nothing to send off, and
    // its size and height are read below without another test.
    if (!getChildByTag(kUpperStroke)) return;
    const float W = _winW, y = _yField;
    auto leave = [this](int tag, Ptr<FiniteTimeAction> motion) {
        Node* node = getChildByTag(tag);
        if (!node) return;
        // The tremble, flicker and drift never end by themselves and would pull against the
        // leaving motion.
        node->stopAllActions();
        node->runAction(Sequence::create(std::move(motion), RemoveSelf::create()));
    };
    // The piece fades for 0.2 s, then closes to a flat line in another 0.2 s, and leave() removes
    // it after that.
    auto flatten = [](Ptr<FiniteTimeAction> first) -> Ptr<FiniteTimeAction> {
        return Sequence::create(std::move(first), ScaleTo::create(0.2f, 1, 0));
    };
    Node* upper = getChildByTag(kUpperStroke);
    // The node is still there to be measured: leave() only starts its motion, and the removal
    // comes at the end of it.
    leave(kUpperStroke, MoveTo::create(0.2f, {-upper->getContentSize().width, upper->getPositionY()}));
    if (Node* lower = getChildByTag(kLowerStroke))
        leave(kLowerStroke, MoveTo::create(0.2f, {W + lower->getContentSize().width, lower->getPositionY()}));
    // The flash goes up to full white instead of fading out, so it closes as a bright line.
    leave(kFlash, flatten(FadeTo::create(0.2f, 255)));
    leave(kBackdrop, flatten(FadeOut::create(0.2f)));
    leave(kPortrait, flatten(FadeOut::create(0.2f)));
    // Name and profile go on in the direction they came, the name out to the right and the profile
    // out to the left.
    leave(kName, MoveTo::create(0.2f, {W + 200, y - 50}));
    leave(kProfile, MoveTo::create(0.2f, {-200, y + 50}));
}

void GameScene::fusumaOpen() {
    if (_fusumaLayer) _fusumaLayer->fusumaOpen();
}

void GameScene::fusumaClose() {
    if (_fusumaLayer) _fusumaLayer->fusumaClose();
}

// finishGame() calls this 0.3 s after telling the doors to close.
void GameScene::replaceScene() {
    SceneManager::shared().switchToScene(SceneManager::kFinalResult);
}
