#pragma once
// The title: the first scene of every launch and the one a finished match returns to. An animated
// background with one menu at a time over it (the main menu, the new-game list, the collections,
// settings, help), the level panel, the tap routing and the back key, and the doors to the match.
// The methods are split by subject: set-up and background (title_scene.cpp), taps and the back key
// (title_scene_touch.cpp), the main menu (title_scene_main_menu.cpp), the new-game list
// (title_scene_shinki.cpp), the level panel (title_scene_level.cpp), starting a match
// (title_scene_game_start.cpp) and the version check (title_scene_version.cpp).
#include <array>
#include <functional>
#include <vector>

#include "app/fusuma_layer.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/scroll_view.h"
#include "engine/nodes/sprite.h"
#include "online/version_check_host.h"
#include "title/help_menu.h"
#include "title/katana_menu.h"
#include "title/setting_menu.h"
#include "title/title_screen_host.h"
#include "title/zukan_menu.h"

class TitleScene : public yume::Layer, public TitleScreenHost, public VersionCheckHost {
  public:
    // Node tags.
    static constexpr int kTagLevelPanel = 522;
    static constexpr int kTagDataLoading = 523;
    // Z-order of the layer's children, bottom to top.
    static constexpr int kZBackground = 1;
    static constexpr int kZStain = 2;
    static constexpr int kZConfetti = 3;
    static constexpr int kZHeaderFooter = 5;
    static constexpr int kZMainMenu = 10;
    static constexpr int kZSubMenu = 20;
    static constexpr int kZPanel = 100;
    static constexpr int kZFusuma = 100001;
    static constexpr int kZOverlay = 200001;
    // Button numbers.
    static constexpr int kNoButton = 99;
    static constexpr int kButtonShinki = 1001;
    static constexpr int kButtonSaikai = 1002;
    static constexpr int kButtonZukan = 1009;
    static constexpr int kButtonRanking = 1011;
    static constexpr int kButtonSetting = 1012;
    static constexpr int kButtonHelp = 1013;
    static constexpr int kButtonKatana = 1017;
    static constexpr int kButtonGamefeat = 1019;
    static constexpr int kShinkiCharBase = 3000;
    static constexpr int kMainCharBase = 7000;
    static constexpr int kLevelBase = 12000;
    // A touch that moves this far vertically or more is a scroll, not a tap.
    static constexpr float kTapThreshold = 10;

    static yume::Ptr<yume::Scene> scene();
    static yume::Ptr<TitleScene> create();
    bool init() override;
    ~TitleScene() override;

    // ---- the visible title ----
    // Builds the menus and starts the background; run at set-up, or by the version check.
    void startTitle() override;
    // The once-per-launch check for a newer version; it ends by calling startTitle(), or with
    // the update prompt or the download dialog.
    void checkVersion() override;
    void scrollBackground();
    void fusumaOpen();
    void fusumaClose();
    void showReviewLayer();
    // Whether the review prompt is due for the stored wins, milestone and last match.
    static bool reviewDue();
    // For the version check's dialogs: over everything, doors included.
    void addOverlay(yume::Node* overlay);

    // ---- taps and menus ----
    bool onTouchBegan(yume::Touch* touch) override;
    void onTouchEnded(yume::Touch* touch) override;
    void keyBackClicked() override;
    void keyMenuClicked() override {}
    // The button under `_touch_point` in the visible menu, dispatched.
    void buttonSwitcher();
    // The button number under the point: the visible menu's hit list, 99 when none.
    int buttonAt(yume::Vec2 scenePoint) const;
    void dispatchButton(int btnNo);
    void buttonMenu() override;
    void buttonShinki();
    void buttonZukan();
    void buttonKatana();
    void buttonSetting();
    void buttonHelp();

    // ---- main menu, new-game list, level panel ----
    void makeMainMenu();
    void makeShinkiMenu();
    void showLevel();
    void hideLevel();

    // ---- starting a match ----
    void checkSaikai();
    void showContinue();
    void startGame();
    void gameStart();
    void gameRestart();
    void replaceScene();
    // Closes the doors over the title, then switches the scene.
    void leaveBehindDoors(std::function<void()> switchScene);
    void showDueFinalResult();

    // ---- TitleScreenHost ----
    void setTitleTouchEnabled(bool enabled) override;
    yume::Node* panelParent() override { return this; }
    // ---- VersionCheckHost ----
    yume::Node* overlayParent() override { return this; }
    int currentSeason() const override { return _season; }
    int highestSeason() const override { return _season_max; }

    // ---- what tests and the simulator look at ----
    yume::ScrollView* getMainContents() const { return _main_contents.get(); }
    yume::Node* getShinkiContents() const { return _shinki_contents.get(); }
    yume::ScrollView* getShinkiScrollView() const { return _scrollview_shinki.get(); }
    ZukanMenu* getZukanContents() const { return _zukan_contents.get(); }
    KatanaMenu* getKatanaContents() const { return _katana_contents.get(); }
    SettingMenu* getSettingContents() const { return _setting_contents.get(); }
    HelpMenu* getHelpContents() const { return _help_contents.get(); }
    FusumaLayer* getFusuma() const { return _fusuma.get(); }
    const std::vector<yume::Node*>& mainHitList() const { return _mainButtons; }
    const std::vector<yume::Node*>& shinkiHitList() const { return _shinkiButtons; }
    const std::vector<yume::Node*>& levelHitList() const { return _levelButtons; }
    int charNo() const { return _char_no; }
    int enemyLevel() const { return _enemy_level; }
    bool isStarted() const { return _started; }

  private:
    // The character plate of both lists: picture, name, profile line and badge.
    static yume::Ptr<yume::Sprite> makeCharPlate(int charNo);
    void openList(yume::Node* list, yume::ScrollView* view);
    // Hides every sub-menu and shows the main menu, the scroll views behind them off.
    void showMainMenuOnly();
    bool mainMenuVisible() const;
    bool shinkiVisible() const;
    void keyBackWhileChecking();

    yume::Size _visible;
    int64_t _now = 0;
    yume::Ptr<FusumaLayer> _fusuma;
    std::array<yume::Ptr<yume::Sprite>, 3> _stains;
    int _season = 1, _season_max = 1;
    int _saikai = 0;
    int _char_no = 0, _enemy_level = 0;
    bool _started = false;

    yume::Ptr<yume::ScrollView> _main_contents;
    yume::Ptr<yume::Node> _shinki_contents;
    yume::Ptr<yume::ScrollView> _scrollview_shinki;
    yume::Ptr<ZukanMenu> _zukan_contents;
    yume::Ptr<KatanaMenu> _katana_contents;
    yume::Ptr<SettingMenu> _setting_contents;
    yume::Ptr<HelpMenu> _help_contents;
    std::vector<yume::Node*> _mainButtons, _shinkiButtons, _levelButtons;

    // Where the current touch began (scene points).
    yume::Vec2 _touch_point;
};
