#pragma once
// The round result: the overlay the match scene puts over the table when one side has won a
// round. On entering the screen it settles the round into the settings store at once; only then
// does it play the presentation (the yaku of the winner, the purses counting down, the experience
// counting and a level-up notice), and it ends with the buttons to share, to go on with the next
// round, to leave, or to finish the match.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"
#include "results/round_result_source.h"
#include "results/round_settlement.h"

class ScoreLayer : public yume::LayerColor {
  public:
    static constexpr int kZInScene = 200;
    static constexpr int kTouchPriority = -129;
    static constexpr int kMenuPriority = -130;

    static constexpr int kTagHeroHp = 501;
    static constexpr int kTagPlayerHp = 502;
    static constexpr int kTagExpEarned = 503;
    static constexpr int kTagExpRemain = 504;
    static constexpr int kTagFinish = 505;
    static constexpr int kTagContinue = 506;
    static constexpr int kTagMenu = 507; // the button menu, and the leave button inside it
    static constexpr int kTagLeave = 507;
    static constexpr int kTagShare = 508;
    static constexpr int kTagBanner = 510;
    static constexpr int kTagBannerEcho = 511;
    static constexpr int kTagBannerBack = 512;
    static constexpr int kTagBalloon = 522;

    enum CountingState { kBeforeCounting = 0, kCounting = 1, kSkipRequested = 2 };

    // Null when the source is missing or the layer cannot be set up. The source is the match
    // scene the layer is added to, so it outlives the layer.
    static yume::Ptr<ScoreLayer> create(RoundResultSource* source);
    bool init(RoundResultSource* source);
    void onEnter() override;

    // Swallows every touch; one that ends during the experience counting skips it.
    bool onTouchBegan(yume::Touch* touch) override;
    void onTouchEnded(yume::Touch* touch) override;

    // ---- buttons ----
    void menuContinue(yume::Ref* sender = nullptr);
    void menuFinish(yume::Ref* sender = nullptr);
    void buttonTitle(yume::Ref* sender = nullptr);
    void postToTwitter(yume::Ref* sender = nullptr);

    // ---- records ----

    // ---- read by tests and the match ----
    const results::RoundSettlement& getSettlement() const { return _settlement; }
    // The winner's yaku as this round was scored.
    const RoundYaku& getYaku() const { return _yaku; }
    bool isSettled() const { return _settled; }
    int getCountingState() const { return _countingState; }
    int getShareTier() const { return _shareTier; }
    bool isLevelUpPending() const { return _levelUpPending; }
    yume::Sprite* getLevelUpNotice() const { return _notice.get(); }
    yume::Menu* getCloseMenu() const { return _closeMenu.get(); }
    // The level-up notice's close button while the notice is up; null otherwise.
    yume::MenuItem* getCloseButton() const { return _closeMenu ? _closeButton.get() : nullptr; }
    yume::Menu* getButtonMenu() const { return _buttons.get(); }
    yume::MenuItem* getButton(int tag) const;

  private:
    // ---- settlement (score_layer.cpp) ----
    void settle();
    void prepareBanner();
    void showHeading();

    // ---- presentation (score_layer_presentation.cpp) ----
    void startPresentation();
    void showYakuRow(size_t index);
    void showTotal();
    void showPurses();
    void countPurse();
    void showExperience();
    void countExperience();
    void finishCounting();
    void closeLevelUp();
    void endOfCounting();

    // ---- result banner (score_layer_banner.cpp) ----
    void playResultBanner();
    void addSparkles(yume::Sprite* banner);

    // ---- buttons and share (score_layer_buttons.cpp) ----
    void buildButtons();
    void computeShareTier();
    void showButton(int tag);

    // ---- helpers ----
    void after(float seconds, std::function<void()> fn);
    yume::Label* addText(std::string_view text, float x, float y, int tag = yume::Node::kInvalidTag);
    float rowY(int row) const;

    RoundResultSource* _source = nullptr;
    bool _settled = false;
    float _winW = 320, _winH = 568;

    RoundYaku _yaku;
    results::RoundSettlement _settlement;
    std::string _charName;
    int _rowCounter = 0;
    int _countingState = kBeforeCounting;
    int _expShown = 0, _remainShown = 0, _purseShown = 0;
    bool _levelUpPending = false;
    int _shareTier = 0;

    // The labels the counting rewrites, children of this layer (null when a label could not be
    // made): the purse that counts down, the player's purse, the experience earned and remaining.
    yume::Label* _countedPurse = nullptr;
    yume::Label* _playerPurse = nullptr;
    yume::Label* _expEarnedLabel = nullptr;
    yume::Label* _expRemainLabel = nullptr;
    // The result's buttons by tag (kTagFinish to kTagShare), each a child of _buttons.
    static constexpr int kFirstButtonTag = kTagFinish;
    std::array<yume::Ptr<yume::MenuItem>, kTagShare - kTagFinish + 1> _buttonItems;

    yume::Ptr<yume::Sprite> _banner, _bannerEcho, _bannerBack, _notice;
    yume::Ptr<yume::Menu> _buttons, _closeMenu;
    yume::Ptr<yume::MenuItem> _closeButton;
};
