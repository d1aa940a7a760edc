// After the announcements: the mover plays on (koi-koi) or stops and takes the round.
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "match/game_scene.h"
#include "match/koikoi_layer.h"
#include "match/yaku_effects.h"
#include "match/match_store.h"

using namespace yume;

namespace {
constexpr int kCallEffectZ = 180;
constexpr float kMoodFade = 0.5f;
} // namespace

// The round decides and leaves its answer as the first event. Asked opens the question and waits
// for koikoi() or notKoikoi(); the other two are settled already and go straight to their
// presentation.
void GameScene::decideKoikoi() {
    if (!play(match::PlayKind::Decide)) {
        log("#### decideKoikoi: nothing to decide (%s)", match::phaseName(state().phase));
        return;
    }
    const match::Event& decided = _events.front();
    switch (decided.kind) {
    case match::Event::Kind::Asked:
        showKoikoiLayer();
        return;
    case match::Event::Kind::KoikoiCalled:
        presentKoikoi(decided.first);
        return;
    case match::Event::Kind::Stopped:
        presentStop(decided.first);
        return;
    default:
        return;
    }
}

void GameScene::showKoikoiLayer() {
    // Touches go off before the layer is made, so the failure path has to turn them on again
    // before it stops the round.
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
    // The pointer alone is not enough: it keeps a layer alive after it has left the scene, and
    // such a layer must not count as shown.
    return _koikoiLayer && _koikoiLayer->getParent() == this ? _koikoiLayer.get() : nullptr;
}

void GameScene::fadeMoodBackground(bool in) {
    if (!_moodBackground) return;
    // A fade still running would go on changing the opacity against the new one.
    _moodBackground->stopAllActions();
    _moodBackground->runAction(in ? FadeIn::create(kMoodFade) : FadeOut::create(kMoodFade));
}

void GameScene::koikoi() {
    if (!play(match::PlayKind::Koikoi)) {
        log("#### koikoi: the player is not asked (%s)", match::phaseName(state().phase));
        return;
    }
    // The play comes first and the show second: the flag is read from the event this play has just
    // left.
    presentKoikoi(_events.front().first);
}

void GameScene::presentKoikoi(bool first) {
    _koikoiLayer = nullptr;
    AudioEngine::shared().playEffect("se_koikoi.mp3");
    // The mood picture comes in with the first call only; on a later call it is already there and
    // would fade in again from nothing.
    if (first) fadeMoodBackground(true);

    // The call is stored before the banner starts, so it is on record when turnChange() runs, 0.1
    // + 1.0 + 0.2 = 1.3 seconds later.
    match::stored::storeKoikoiCall(true);

    match::addEffectParticles(this, "koikoi.plist", {_winW / 2, _yField}, kCallEffectZ);
    showBanner("koikoi.png", [this] { turnChange(); });
}

void GameScene::notKoikoi() {
    if (!play(match::PlayKind::Stop)) {
        log("#### notKoikoi: the player is not asked (%s)", match::phaseName(state().phase));
        return;
    }
    // For a stop, the event's flag says whether a koi-koi call was cleared, not whether this is a
    // first call.
    presentStop(_events.front().first);
}

void GameScene::presentStop(bool callCleared) {
    _koikoiLayer = nullptr;
    if (callCleared) {
        fadeMoodBackground(false);
        match::stored::storeKoikoiCall(false);
    }
    // Result 2 is the player's loss; any other result that gets here shows the win banner.
    if (state().roundResult == 2)
        showLose();
    else
        showWin();
}
