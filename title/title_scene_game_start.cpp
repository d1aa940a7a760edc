// Leaving the title for a match: a new one (through the resume dialog when a match is saved) or
// the saved one, behind the closing doors.
#include "app/dimension_utils.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/services/audio.h"
#include "progress/new_match.h"
#include "results/continue_layer.h"
#include "title/title_scene.h"

using namespace yume;

namespace {

constexpr float kDoorsCloseAfter = 0.3f;
constexpr float kSceneAfterDoors = 1.5f;

} // namespace

void TitleScene::checkSaikai() {
    if (_saikai <= 0)
        startGame();
    else
        showContinue();
}

void TitleScene::showContinue() {
    AudioEngine::shared().playEffect("se_taiko2.mp3");
    Ptr<ContinueLayer> dialog = ContinueLayer::create({
        .onDiscard = [this] { startGame(); },
        .onKeep =
            [this] {
                setTitleTouchEnabled(true);
                if (shinkiVisible() && _scrollview_shinki) _scrollview_shinki->setTouchEnabled(true);
            },
    });
    if (!dialog) return;
    dialog->setPosition(DimensionUtils::convertPoint(0, 0));
    addChild(dialog, kZPanel);
    setTitleTouchEnabled(false);
}

void TitleScene::startGame() {
    AudioEngine::shared().playEffect("se_tap.mp3");
    new_match::storeChoice(_char_no, _enemy_level);
    gameStart();
}

void TitleScene::gameStart() {
    // From the tap that leaves on, nothing of the title answers: not the level panel still open
    // behind the doors, not a second level or plate that would start (and charge) it again.
    if (_fusuma) _fusuma->holdTouches();
    runAction(
        Sequence::create(DelayTime::create(kDoorsCloseAfter), CallFunc::create([this] { fusumaClose(); }),
                         DelayTime::create(kSceneAfterDoors), CallFunc::create([this] { replaceScene(); })));
}

void TitleScene::gameRestart() {
    // Nothing is written: the match scene finds "saikai" set and resumes the saved round.
    AudioEngine::shared().playEffect("se_tap.mp3");
    gameStart();
}
