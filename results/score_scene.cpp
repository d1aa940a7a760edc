/*
 * Sets up the final-result scene from values the finished match left in the progress store and
 * steers how it is left. init reads those values first, because the music, the background, the
 * choice between item and term and the later exit all depend on them. The layers stack by z, with
 * the doors above everything and the ending above the buttons. Both the finish button and the back
 * key go through buttonTitle, which either starts the ending or hands over to the title. Once
 * _ending is set, the ending alone decides when the scene is left.
 */
#include "results/score_scene.h"
#include "app/load_data.h"

#include "app/dimension_utils.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/audio.h"
#include "engine/services/clock.h"
#include "progress/keys.h"
#include "progress/shared_object.h"
#include "results/clear_record.h"
#include "results/final_result_due.h"
#include "results/result_nodes.h"

using namespace yume;
namespace keys = progress::keys;

namespace {

// Above the result label (200) and the term (201), below the ending (1000) and the doors (100010).
constexpr int kButtonsZ = 210;
// Counts among the children of the wall button, not among those of the scene.
constexpr int kBadgeZ = 10;

} // namespace

Ptr<Scene> ScoreScene::scene() {
    Ptr<Scene> scene = Scene::create();
    Ptr<ScoreScene> layer = create();
    // Both are needed; if one fails, the Ptr of the other releases it on return.
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

Ptr<ScoreScene> ScoreScene::create() {
    return makeInit<ScoreScene>();
}

bool ScoreScene::init() {
    if (!Layer::init()) return false;
    const Size visible = Director::shared().getVisibleSize();
    _winW = visible.width;
    _winH = visible.height;
    // With a height of 568 and a footer of 50 this gives 259 + 60 = 319, the default in the
    // header.
    _yMid = (_winH - DimensionUtils::kFooterHeight) * 0.5f + 60;

    // Only a stored 1 is a win; any other value shows the lost result.
    _win = progress::get(keys::kGameResult) == 1;
    _level = progress::get(keys::kEnemyLevel, keys::kEnemyLevelResultDefault);
    _itemNo = progress::get(keys::kItemGetFlg);
    log("PL: ScoreScene %s at level %d, item %d", _win ? "won" : "lost", _level, _itemNo);

    AudioEngine::shared().playBackgroundMusic(_win ? "bgm_result.mp3" : "bgm_lose.mp3", true);
    if (_win)
        addWinBackground();
    else
        addLoseBackground();
    addDoors();
    if (!_win)
        addResultLabel("label_lose.png");
    else if (showsItem())
        addItem();
    else
        addResultLabel("label_win.png");
    // A term appears after a loss too, not just after a win without a new item. showsItem needs
    // _win and _itemNo, so both must be read before this point.
    if (!showsItem()) addTerm();
    addButtons();
    return true;
}

void ScoreScene::onEnter() {
    Layer::onEnter();
    // Asks for key events, so that the back key can reach keyBackClicked.
    setKeypadEnabled(true);
}

void ScoreScene::addDoors() {
    _fusumaLayer = FusumaLayer::create(false);
    if (!_fusumaLayer) {
        log("#### ScoreScene: no doors");
        return;
    }
    _fusumaLayer->setAnchorPoint({0, 0});
    _fusumaLayer->setPosition(0, 0);
    addChild(_fusumaLayer, kDoorsZ);
    // The doors start closed over the finished scene and open 0.2 seconds later, once init has
    // built what lies behind them.
    scheduleOnce([this](float) { fusumaOpen(); }, kDoorsOpenAfter, "fusumaOpen");
}

void ScoreScene::fusumaOpen() {
    if (_fusumaLayer) _fusumaLayer->fusumaOpen();
}

void ScoreScene::fusumaClose() {
    if (_fusumaLayer) _fusumaLayer->fusumaClose();
}

void ScoreScene::addButtons() {
    _buttons = Menu::create();
    _buttons->setPosition(DimensionUtils::convertPoint(0, 0));
    addChild(_buttons, kButtonsZ);

    auto wall = MenuItemImage::create("btn_half_wall.png", "btn_half_wall_on.png",
                                      [](Ref* sender) { SharedObject::shared().buttonGamefeat(sender); });
    if (wall) {
        wall->setPosition(DimensionUtils::convertPointBaseRatio(0.25f, 0.2f));
        _buttons->addItem(wall);
        const int64_t sinceTap = Clock::shared().now() - progress::get(keys::kLastTap);
        // In seconds and strictly greater: a tap exactly 172800 seconds ago shows no badge, one
        // second more does.
        if (sinceTap > kNewBadgeAfter) {
            Ptr<Sprite> badge = LoadData::shared().spriteOrEmpty("icon_new.png");
            const Size size = wall->getContentSize();
            badge->setAnchorPoint({1, 0.7f});
            // In the button's own coordinates: the badge ends 5 points inside the right edge, and
            // with its anchor at 0.7 the upper 30 percent stands out over the top.
            badge->setPosition(size.width - 5, size.height);
            wall->addChild(badge, kBadgeZ);
        }
    } else {
        log("#### ScoreScene: no button btn_half_wall.png");
    }

    auto finish = MenuItemImage::create("btn_half_finish.png", "btn_half_finish_on.png",
                                        [this](Ref* sender) { buttonTitle(sender); });
    if (finish) {
        finish->setPosition(DimensionUtils::convertPointBaseRatio(0.75f, 0.2f));
        _buttons->addItem(finish);
        _finishButton = finish;
    } else {
        log("#### ScoreScene: no button btn_half_finish.png");
    }
}

void ScoreScene::buttonTitle(Ref* sender) {
    if (_ending) return; // the ending decides when it may be left
    AudioEngine::shared().stopBackgroundMusic();
    if (_win && _level == results::kTopLevel) {
        playEnding();
        // Still null when the ending could not be created; the exit then goes on to the title as
        // after any other match.
        if (_ending) return;
    }
    // Shown: the item with it, so the next final result shows a term unless a new clear stores
    // another item. The ending, when it plays, clears this once it is left.
    results::finalResultLeft();
    SharedObject::shared().buttonTitle(sender);
}

void ScoreScene::playEnding() {
    _ending = EndingLayer::create();
    if (!_ending) {
        log("#### ScoreScene: no ending, back to the title");
        return;
    }
    _ending->setPosition(0, 0);
    addChild(_ending, kEndingZ);
    // The ending takes every touch from here on; the buttons under it stay still.
    setTouchEnabled(false);
    _buttons->setEnabled(false);
}

void ScoreScene::keyBackClicked() {
    // During the ending the back key leaves exactly when a tap would.
    if (_ending)
        _ending->leaveIfAllowed();
    else
        buttonTitle();
}
