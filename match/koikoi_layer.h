#pragma once
// The player's choice after forming a yaku: play on (koi-koi) or stop and take the round (agari).
// A dark veil over the whole table with both sides' purses and reach texts; it takes every touch
// while it is shown, so nothing reaches the table beneath.
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/scene.h"

class GameScene;

class KoikoiLayer : public yume::LayerColor {
  public:
    static constexpr int kZInScene = 200;
    static constexpr int kMenuTag = 10010;
    static constexpr int kTouchPriority = -129;
    static constexpr int kMenuPriority = -130;
    static constexpr int kLabelZ = 200;

    // Null without a scene.
    static yume::Ptr<KoikoiLayer> create(GameScene* scene);
    bool init(GameScene* scene);
    void onEnter() override;

    bool onTouchBegan(yume::Touch* touch) override;
    void onTouchEnded(yume::Touch* touch) override;
    // Enter plays on (こいこい, the default), Escape stops (あがり); with the in-match menu open
    // over the question, the keys are the menu's.
    bool keyPressed(yume::Key key) override;

    // ---- buttons ----
    void koikoi();
    void gameFinish();

    yume::Menu* getMenu() const { return _menu.get(); }
    yume::MenuItem* getKoikoiButton() const { return _koikoiButton.get(); }
    yume::MenuItem* getAgariButton() const { return _agariButton.get(); }
    const std::vector<yume::Ptr<yume::Label>>& getLabels() const { return _labels; }
    // The stakes' rows: one per yaku (name left, value right), then the line of what あがり wins.
    const std::vector<yume::Ptr<yume::Label>>& getStakeLabels() const { return _stakeLabels; }
    // The last yaku row sits at this share of the height above the footer, under the opponent's
    // name plate; more rows push the block up, the total line stays above the title.
    static constexpr float kStakesLastRowRatio = 0.80f;
    static constexpr float kStakeRowStep = 16;
    static constexpr float kStakeNameX = 0.30f, kStakeValueX = 0.70f; // of the width

  private:
    // Both buttons end the choice: the table gets its touch back and this layer goes.
    void leave();
    void addColumn(float x, const std::string& name, const std::string& hp, const std::string& reach);
    // The yaku formed with their values and what あがり wins now, above the question's title.
    void addStakes();

    GameScene* _scene = nullptr; // the scene owns this layer
    float _yMid = 0;
    bool _decided = false;
    yume::Ptr<yume::Menu> _menu;
    yume::Ptr<yume::MenuItem> _koikoiButton, _agariButton;
    std::vector<yume::Ptr<yume::Label>> _labels;
    std::vector<yume::Ptr<yume::Label>> _stakeLabels;
};
