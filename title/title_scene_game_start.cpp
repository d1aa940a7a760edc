// Leaving the title for a match: a new one (through the resume dialog when a match is saved) or
// the saved one, behind the closing doors; or for the final result of a match already over.
#include "app/dimension_utils.h"
#include "app/scene_manager.h"
#include "engine/core/log.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/services/audio.h"
#include "online/season_data.h"
#include "progress/keys.h"
#include "progress/new_match.h"
#include "results/continue_layer.h"
#include "title/title_scene.h"

using namespace yume;
namespace keys = progress::keys;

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
    leaveBehindDoors([this] { replaceScene(); });
}

void TitleScene::leaveBehindDoors(std::function<void()> switchScene) {
    // From the tap that leaves on, nothing of the title answers: not the level panel still open
    // behind the doors, not a second level or plate that would start (and charge) it again.
    if (_fusuma) _fusuma->holdTouches();
    runAction(Sequence::create(DelayTime::create(kDoorsCloseAfter), CallFunc::create([this] { fusumaClose(); }),
                               DelayTime::create(kSceneAfterDoors), CallFunc::create(std::move(switchScene))));
}

void TitleScene::showDueFinalResult() {
    // The last match is settled as over, but the program ended before its final result was
    // left: that comes first, with the item it won and the ending it leads to. The version
    // check waits for the next visit to the title, which runs it as a launch would.
    log("#### the last match ended before its final result was left; on to it");
    // The ending's texts come from the season table, as after a visit to the title.
    season_data::loadSeason(progress::get(keys::kSeason));
    leaveBehindDoors([] { SceneManager::shared().switchToScene(SceneManager::kFinalResult); });
}

void TitleScene::gameRestart() {
    // Nothing is written: the match scene finds "saikai" set and resumes the saved round.
    AudioEngine::shared().playEffect("se_tap.mp3");
    gameStart();
}
