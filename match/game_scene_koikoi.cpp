// After the announcements: the mover plays on (koi-koi) or stops and takes the round.
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "engine/services/random.h"
#include "match/draw_rules.h"
#include "match/enemy_rules.h"
#include "match/game_scene.h"
#include "match/koikoi_layer.h"
#include "match/yaku_effects.h"
#include "progress/keys.h"

using namespace yume;
namespace keys = progress::keys;

namespace {
constexpr int kCallEffectZ = 180;
constexpr float kMoodFade = 0.5f;
} // namespace

void GameScene::decideKoikoi() {
    if (_turn_phase <= kLastPlayerPhase) {
        if (_cardYourList.empty())
            notKoikoi(); // the last hand card: nothing left to play on with
        else
            showKoikoiLayer();
        return;
    }
    if (match::enemyCallsKoikoi(_cardEnemyList.empty(), _big_yaku_flg, Random::shared()))
        koikoi();
    else
        notKoikoi();
}

void GameScene::showKoikoiLayer() {
    setTouchEnabled(false);
    Ptr<KoikoiLayer> layer = KoikoiLayer::create(this);
    if (!layer) {
        // Without the choice the round could not go on: the player takes the round.
        log("#### showKoikoiLayer: the layer could not be made");
        setTouchEnabled(true);
        notKoikoi();
        return;
    }
    layer->setAnchorPoint({0, 0});
    layer->setPosition(0, 0);
    addChild(layer, KoikoiLayer::kZInScene);
    _koikoiLayer = layer;
}

KoikoiLayer* GameScene::getShownKoikoiLayer() const {
    return _koikoiLayer && _koikoiLayer->getParent() == this ? _koikoiLayer.get() : nullptr;
}

void GameScene::fadeMoodBackground(bool in) {
    if (!_moodBackground) return;
    _moodBackground->stopAllActions();
    _moodBackground->runAction(in ? FadeIn::create(kMoodFade) : FadeOut::create(kMoodFade));
}

void GameScene::koikoi() {
    _koikoiLayer = nullptr;
    AudioEngine::shared().playEffect("se_koikoi.mp3");
    if (_koikoi_flg == 0) fadeMoodBackground(true);
    _koikoi_flg = 1;

    const bool playerCalled = _turn_phase <= kLastPlayerPhase;
    ++(playerCalled ? _roundTally.koikoiPlayer : _roundTally.koikoiEnemy);
    const match::DrawBonuses bonuses =
        match::bonusesAfterKoikoi({_koikoi_next_card_player_flg, _koikoi_next_card_enemy_flg}, playerCalled,
                                  _char_no, _enemy_catch_up_flg, Random::shared());
    _koikoi_next_card_player_flg = bonuses.player;
    _koikoi_next_card_enemy_flg = bonuses.enemy;

    progress::set(keys::kKoikoiFlg, 1);
    progress::flush();

    match::addEffectParticles(this, "koikoi.plist", {_winW / 2, _yField}, kCallEffectZ);
    showBanner("koikoi.png", [this] { turnChange(); });
}

void GameScene::notKoikoi() {
    _koikoiLayer = nullptr;
    if (_koikoi_flg > 0) {
        fadeMoodBackground(false);
        _koikoi_flg = 0;
        progress::set(keys::kKoikoiFlg, 0);
        progress::flush();
    }
    if (_turn_phase > kLastPlayerPhase) {
        _round_result = 2;
        showLose();
    } else {
        _round_result = 1;
        showWin();
    }
}
