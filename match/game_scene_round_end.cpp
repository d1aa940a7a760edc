// The end of a round: the win, loss and draw banners, the round result overlay and what it asks
// of the match (the next round, the end of the match).
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "match/game_scene.h"
#include "match/match_store.h"
#include "results/score_layer.h"

using namespace yume;

namespace {
constexpr int kBannerZ = 180;
constexpr float kDoorWait = 0.3f;
} // namespace

void GameScene::showBanner(const std::string& image, std::function<void()> next) {
    Ptr<Sprite> banner = Sprite::createWithSpriteFrameName(image);
    if (!banner) {
        // An empty sprite keeps the timing, so the round goes on without the picture.
        log("#### banner %s has no image", image.c_str());
        banner = Sprite::create();
    }
    banner->setName(image);
    banner->setPosition(_winW / 2, _yField);
    banner->setOpacity(0);
    addChild(banner, kBannerZ);
    banner->runAction(Sequence::create(Spawn::create(FadeIn::create(0.1f), ScaleTo::create(0.1f, 1.0f)),
                                       DelayTime::create(1.0f),
                                       Spawn::create(FadeOut::create(0.1f), ScaleTo::create(0.2f, 3.0f)),
                                       CallFuncN::create([next = std::move(next)](Node* gone) {
                                           gone->removeFromParent();
                                           next();
                                       })));
}

void GameScene::showWin() {
    AudioEngine::shared().playEffect("se_taiko.mp3");
    showBanner("label_win.png", [this] { showScore(); });
}

void GameScene::showLose() {
    AudioEngine::shared().playEffect("se_taiko.mp3");
    showBanner("label_lose.png", [this] { showScore(); });
}

namespace {
GameScene::RoundEndListener& roundEndListener() {
    static GameScene::RoundEndListener listener;
    return listener;
}

GameScene::RoundStartListener& roundStartListener() {
    static GameScene::RoundStartListener listener;
    return listener;
}
} // namespace

void GameScene::setRoundEndListener(RoundEndListener listener) { roundEndListener() = std::move(listener); }
void GameScene::setRoundStartListener(RoundStartListener listener) { roundStartListener() = std::move(listener); }
void GameScene::roundStarting() {
    if (roundStartListener()) roundStartListener()(roundState());
}

void GameScene::showDraw() {
    if (roundEndListener()) roundEndListener()(*this, 0);
    AudioEngine::shared().playEffect("se_taiko2.mp3");
    if (state().koikoi > 0) fadeMoodBackground(false);
    showBanner("label_draw.png", [this] { restart(); });
}

void GameScene::showScore() {
    setTouchEnabled(false);
    Ptr<ScoreLayer> layer = ScoreLayer::create(this);
    if (!layer) {
        // Without the result the match could not go on; play the next round instead.
        log("#### showScore: the round result could not be made");
        setTouchEnabled(true);
        restart();
        return;
    }
    layer->setAnchorPoint({0, 0});
    layer->setPosition(0, 0);
    addChild(layer, ScoreLayer::kZInScene);
    _scoreLayer = layer;
    if (roundEndListener()) roundEndListener()(*this, state().roundResult);
}

ScoreLayer* GameScene::getShownScoreLayer() const {
    return _scoreLayer && _scoreLayer->getParent() == this ? _scoreLayer.get() : nullptr;
}

void GameScene::restart() {
    _scoreLayer = nullptr;
    removeAllCard();
    _currentCard = nullptr;
    _targetCard = nullptr;
    // The call of the round before is cleared on disk before the new round's first save, so a
    // resume of the new round never finds a koi-koi call in force.
    _round.clearAfterRestart();
    match::stored::storeKoikoiCall(false);
    startGame();
}

void GameScene::finishGame() {
    runAction(Sequence::create(DelayTime::create(kDoorWait), CallFunc::create([this] { fusumaClose(); }),
                               DelayTime::create(kDoorWait), CallFunc::create([this] { replaceScene(); })));
}

std::vector<int> GameScene::winnerCardIds() const {
    return _round.winnerCards();
}

RoundYaku GameScene::winnerYaku() {
    const CardList& cards = state().roundResult == 2 ? _cardEnemyGetList : _cardYourGetList;
    YakuPoints points = makeYakuPoint(cards);
    return {makeYakuString(cards), std::move(points.values), points.total};
}

void GameScene::setYakuButtonVisible(bool visible) {
    if (_menuButtonLayer) _menuButtonLayer->setYakuButtonVisible(visible);
}

const std::string& GameScene::getPlayerHpText() const {
    static const std::string none;
    return _playerHpLabel ? _playerHpLabel->getString() : none;
}

const std::string& GameScene::getEnemyHpText() const {
    static const std::string none;
    return _enemyHpLabel ? _enemyHpLabel->getString() : none;
}
