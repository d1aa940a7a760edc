/*
 * Sets up the round result overlay and settles the round before anything is animated. The first
 * onEnter runs settle, which asks the match scene for the outcome, lets settleRound store it and
 * prepares banner, buttons and heading around the kept _settlement. After a short delay
 * startPresentation takes over, while onTouchEnded turns a touch during the counting into a skip
 * request.
 */
#include "results/score_layer.h"

#include "app/load_data.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/random.h"
#include "progress/shared_object.h"
#include "results/result_store.h"

using namespace yume;

namespace {

constexpr float kFontSize = 14;
constexpr float kRowHeight = 20;
constexpr float kPresentationDelay = 0.4f;

} // namespace

Ptr<ScoreLayer> ScoreLayer::create(RoundResultSource* source) {
    if (!source) {
        log("#### ScoreLayer::create without a match scene");
        return nullptr;
    }
    return makeInit<ScoreLayer>(source);
}

bool ScoreLayer::init(RoundResultSource* source) {
    const Size visible = Director::shared().getVisibleSize();
    if (!LayerColor::init(Color4B{0, 0, 0, 0}, visible.width, visible.height)) return false;
    _source = source;
    _winW = visible.width;
    _winH = visible.height;

    Ptr<Sprite> mask = LoadData::shared().spriteOrEmpty("title_bg_mask.png");
    const Size maskSize = mask->getContentSize();
    // A sprite without a size would mean dividing by zero. A mask 160 wide on a 320 wide screen is
    // stretched by 2.
    if (maskSize.width > 0 && maskSize.height > 0)
        mask->setScale(_winW / maskSize.width, _winH / maskSize.height);
    mask->setAnchorPoint({0.5f, 0.5f});
    mask->setPosition(_winW / 2, _winH / 2);
    addChild(mask, 1);

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setShieldsBeneath(true);
    setTouchEnabled(true);
    return true;
}

void ScoreLayer::onEnter() {
    LayerColor::onEnter();
    if (_settled) return;
    // Set before settling, so entering the screen again does not move the mon or count the round
    // twice.
    _settled = true;
    settle();
}

// Everything the round changes is stored and flushed here, before the first animation.
void ScoreLayer::settle() {
    _source->setYakuButtonVisible(false);
    const bool playerWon = _source->roundResult() == 1;
    log("PL: ScoreLayer round won by %s with %zu cards", playerWon ? "the player" : "the opponent",
        _source->winnerCardIds().size());

    // Must come before settleRound: this call also records the scoring's tallies, which that
    // single flush stores.
    _yaku = _source->winnerYaku();
    results::RoundOutcome outcome;
    outcome.playerWon = playerWon;
    outcome.points = _yaku.total;
    outcome.roundExp = _source->roundExp();
    outcome.season = &SharedObject::shared().getCurrentSeasonDic();
    _settlement = results::settleRound(outcome);
    _levelUpPending = _settlement.experience.levelUp;

    prepareBanner();
    buildButtons();
    computeShareTier();
    showHeading();
    after(kPresentationDelay, [this] { startPresentation(); });
}

// Needs the settled winner. The sprites are only held here; playResultBanner places them and adds
// them to the layer.
void ScoreLayer::prepareBanner() {
    const bool won = _settlement.playerWon;
    const std::string label = won ? "label_win.png" : "label_lose.png";
    const std::string back =
        won ? "win_back_" + std::to_string(Random::shared().below(2)) + ".png" : std::string("lose_back.png");
    _banner = LoadData::shared().spriteOrEmpty(label);
    _bannerEcho = LoadData::shared().spriteOrEmpty(label);
    _bannerBack = LoadData::shared().spriteOrEmpty(back);
}

void ScoreLayer::showHeading() {
    _charName = results::opponentName();
    const std::string heading =
        _settlement.playerWon ? "あなたがあがりました。" : _charName + "があがりました。";
    addText(heading, 0.05f * _winW + 8, 0.75f * _winH + 30);
}

bool ScoreLayer::onTouchBegan(Touch*) {
    return true;
}

void ScoreLayer::onTouchEnded(Touch*) {
    // A touch before the counting, or a second one after the request, changes nothing.
    if (_countingState == kCounting) _countingState = kSkipRequested;
}


// ---- helpers ----

void ScoreLayer::after(float seconds, std::function<void()> fn) {
    runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(fn))));
}

// The point is the label's top left corner. The layer owns the label, so the returned pointer is
// only borrowed, and null when no label could be made.
Label* ScoreLayer::addText(std::string_view text, float x, float y, int tag) {
    Ptr<Label> label = Label::createWithTTF(text, "", kFontSize);
    if (!label) return nullptr;
    label->setColor(Color3B::white());
    label->setAnchorPoint({0, 1});
    label->setPosition(x, y);
    addChild(label, 2, tag);
    return label.get();
}

// Rows run downwards: on a screen 568 high, row 0 lies at 426 and row 3 at 366.
float ScoreLayer::rowY(int row) const {
    return 0.75f * _winH - kRowHeight * row;
}
