// The title's set-up, the visible title, the background and the doors.
#include "title/title_scene.h"

#include "app/dimension_utils.h"
#include "app/load_data.h"
#include "app/scene_manager.h"
#include "app/stain_drift.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/particle_system.h"
#include "engine/services/audio.h"
#include "engine/services/clock.h"
#include "online/season_data.h"
#include "progress/keys.h"
#include "results/review_layer.h"
#include "results/final_result_due.h"
#include "results/weekly_points.h"

using namespace yume;
namespace keys = progress::keys;

namespace {

// Seconds between two passes that recycle the drifting stains.
constexpr float kStainCheckInterval = 7.5f;
constexpr float kReviewAfter = 0.4f;
// Win counts at which the prompt may come up, compared with the count stored in
// kBtnReviewWinCount.
constexpr int kReviewMilestones[] = {10, 30, 50, 100, 150, 200, 250, 300};
constexpr int kReviewWinLimit = 900;

// The 3D wave the header and footer run forever.
void waveForever(Node* strip) {
    strip->runAction(RepeatForever::create(Waves3D::create(50, {70, 50}, 10, 10)));
}

} // namespace

// Wraps the title layer in a scene of its own; null when the layer's init fails.
Ptr<Scene> TitleScene::scene() {
    Ptr<Scene> scene = Scene::create();
    Ptr<TitleScene> layer = create();
    if (!layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

Ptr<TitleScene> TitleScene::create() {
    return makeInit<TitleScene>();
}

TitleScene::~TitleScene() = default;

// Sets up what every visit needs (background, music, doors) and then takes one of three ways: on
// to a final result still due, straight to startTitle, or through the version check, which calls
// startTitle later. Until then the menus do not exist and _started stays false.
bool TitleScene::init() {
    if (!Layer::init()) return false;
    Ptr<Sprite> background = LoadData::shared().spriteOrEmpty("background_seijika.jpg");
    background->setAnchorPoint({0.5f, 0.5f});
    background->setPosition(DimensionUtils::convertPointBaseRatio(0.5f, 0.5f));
    addChild(background, kZBackground);

    _now = Clock::shared().now();
    _visible = Director::shared().getVisibleSize();
    results::resetPt();
    // Music that is already playing goes on instead of starting over.
    if (!AudioEngine::shared().isBackgroundMusicPlaying())
        AudioEngine::shared().playBackgroundMusic("bgm_title.mp3", true);

    _fusuma = FusumaLayer::create(true);
    if (_fusuma) {
        _fusuma->setAnchorPoint({0, 0});
        _fusuma->setPosition(0, 0);
        addChild(_fusuma, kZFusuma);
    } else {
        log("#### title: no doors");
    }

    // Tested first, so this way leaves the update flag untouched and builds no menus.
    if (results::finalResultDue()) {
        showDueFinalResult();
        return true;
    }
    if (progress::get(keys::kUpdateCheck) != 0) {
        startTitle();
        return true;
    }
    Ptr<Sprite> loading = LoadData::shared().spriteOrEmpty("dataloading.png");
    loading->setAnchorPoint({0.5f, 0.5f});
    loading->setPosition(_visible.width / 2, _visible.height / 2);
    addChild(loading, kZPanel, kTagDataLoading);
    // Stored before the check begins, so a later init that still finds the flag set skips the
    // check and starts the title at once.
    progress::set(keys::kUpdateCheck, 1);
    progress::flush();
    // The back key answers while the title waits for the server.
    setKeypadEnabled(true);
    checkVersion();
    return true;
}

void TitleScene::startTitle() {
    if (_started) return; // the version check's dialogs may each end in here
    _started = true;
    const float w = _visible.width, h = _visible.height;
    // Present only when the version check ran; init may also have come here directly.
    removeChildByTag(kTagDataLoading);
    ParticleSystem::addOneShot(this, "kamifubuki_x_title.plist", {w, h + 50}, kZConfetti);

    Ptr<Sprite> header = LoadData::shared().spriteOrEmpty("bg_title_header_parts.png");
    header->setAnchorPoint({0.5f, 1});
    header->setPosition(w / 2, h - 10);
    addChild(header, kZHeaderFooter);
    waveForever(header);
    Ptr<Sprite> footer = LoadData::shared().spriteOrEmpty("bg_title_footer_parts.png");
    footer->setAnchorPoint({0.5f, 0});
    footer->setPosition(w / 2, 0);
    addChild(footer, kZHeaderFooter);
    waveForever(footer);

    setKeypadEnabled(true);

    // The seasons and _saikai must be known before the menus are made: makeMainMenu reads _season
    // and _saikai, and the sub-menus are handed this scene as their host.
    _season_max = season_data::checkSeason();
    _season = season_data::loadSeason(progress::get(keys::kSeason));
    // A match already over never gets here: its final result came first (init).
    _saikai = progress::get(keys::kSaikai);

    const Vec2 stainStarts[] = {{0.1f * w, 0.5f * h}, {0.5f * w, 0.7f * h}, {0.7f * w, 0.3f * h}};
    const float stainDrift[] = {30, 20, 10};
    // The start points and the drift times hold one entry for each of the three stains, so all
    // three arrays must change size together.
    for (size_t i = 0; i < _stains.size(); ++i) {
        _stains[i] = LoadData::shared().spriteOrEmpty("bg_yogore_" + std::to_string(i) + ".png");
        _stains[i]->setAnchorPoint({0, 0.5f});
        _stains[i]->setPosition(stainStarts[i]);
        addChild(_stains[i], kZStain);
        // The time is fixed, not the speed: at a width of 320 the first stain covers 338 points in
        // 30 seconds, about 11 a second, and the third 146 points in 10, nearly 15 a second.
        _stains[i]->runAction(MoveTo::create(stainDrift[i], {w + 50, stainStarts[i].y}));
    }
    scrollBackground();
    schedule([this](float) { scrollBackground(); }, kStainCheckInterval, "scrollBackground");

    makeMainMenu();
    makeShinkiMenu();
    _katana_contents = KatanaMenu::create(*this);
    _zukan_contents = ZukanMenu::create(*this);
    _setting_contents = SettingMenu::create(*this);
    _help_contents = HelpMenu::create(*this);
    for (Node* menu : std::initializer_list<Node*>{_katana_contents.get(), _zukan_contents.get(),
                                                   _setting_contents.get(), _help_contents.get()}) {
        // A sub-menu that could not be created stays null and is left out; the others start hidden
        // under the same z-order.
        if (!menu) continue;
        menu->setVisible(false);
        addChild(menu, kZSubMenu);
    }

    setTouchEnabled(true);

    if (reviewDue()) scheduleOnce([this](float) { showReviewLayer(); }, kReviewAfter, "showReviewLayer");
}

// Due when the review button's flag is still 0, the last result is 1, the wins do not exceed 900
// and a milestone lies above the stored count but not above the wins. With 10 stored, 29 wins give
// nothing and 30 give true.
bool TitleScene::reviewDue() {
    if (progress::get(keys::kBtnReview) != 0) return false;
    const int wins = progress::get(keys::kWinCount);
    if (wins > kReviewWinLimit) return false;
    if (progress::get(keys::kGameResult) != 1) return false;
    const int shownAt = progress::get(keys::kBtnReviewWinCount);
    // Several milestones may be passed at once: 0 stored and 120 wins is due through 10 already,
    // while a stored 120 waits for 150.
    for (int milestone : kReviewMilestones)
        if (shownAt < milestone && milestone <= wins) return true;
    return false;
}

// Puts the prompt over everything and turns off touches for both the layer and the main list,
// since the scroll view takes touches by itself. The callback turns both on again.
void TitleScene::showReviewLayer() {
    Ptr<ReviewLayer> review = ReviewLayer::create([this] {
        setTitleTouchEnabled(true);
        if (_main_contents) _main_contents->setTouchEnabled(true);
    });
    // Leaves before any touch is turned off, so the title stays usable without the prompt.
    if (!review) {
        log("#### title: no review prompt");
        return;
    }
    addChild(review, kZOverlay);
    setTitleTouchEnabled(false);
    if (_main_contents) _main_contents->setTouchEnabled(false);
}

void TitleScene::addOverlay(Node* overlay) {
    if (overlay) addChild(overlay, kZOverlay);
}

void TitleScene::setTitleTouchEnabled(bool enabled) {
    setTouchEnabled(enabled);
}

void TitleScene::scrollBackground() {
    stain_drift::recycle(_stains, _visible.width);
}

void TitleScene::fusumaOpen() {
    if (_fusuma) _fusuma->fusumaOpen();
}

void TitleScene::fusumaClose() {
    if (_fusuma) _fusuma->fusumaClose();
}

// Runs as the last step of gameStart, once the doors have had their time to close.
void TitleScene::replaceScene() {
    SceneManager::shared().switchToScene(SceneManager::kMatch);
}
