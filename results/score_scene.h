#pragma once
// The final result: the scene a finished match goes to. It tells whether the match was won or
// lost, shows the collection item won by clearing a new level (or else a term with its
// explanation), and offers the advertisement wall and "finish". Finishing a won top-level match
// plays the opponent's ending before the title.
#include "app/fusuma_layer.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"
#include "results/ending_layer.h"

class ScoreScene : public yume::Layer {
  public:
    static constexpr int kDoorsZ = 100010;
    static constexpr float kDoorsOpenAfter = 0.2f;
    static constexpr int kEndingZ = 1000;
    // The advertisement wall's "new" badge shows once two days have passed since its last tap.
    static constexpr int kNewBadgeAfter = 172800;

    // The scene holding the result layer; null when it cannot be set up.
    static yume::Ptr<yume::Scene> scene();
    static yume::Ptr<ScoreScene> create();
    bool init() override;
    void onEnter() override;

    // The finish button and the back key: the ending after a won top-level match, else the title.
    void buttonTitle(yume::Ref* sender = nullptr);
    void keyBackClicked() override;
    void fusumaOpen();
    void fusumaClose();

    // ---- read by tests ----
    bool isWin() const { return _win; }
    bool showsItem() const { return _win && _itemNo > 0; }
    FusumaLayer* getFusumaLayer() const { return _fusumaLayer.get(); }
    yume::Menu* getButtonMenu() const { return _buttons.get(); }
    yume::MenuItem* getFinishButton() const { return _finishButton.get(); }
    EndingLayer* getEnding() const { return _ending.get(); }

  private:
    // ---- score_scene_background.cpp ----
    void addWinBackground();
    void addLoseBackground();

    // ---- score_scene_prize.cpp ----
    void addResultLabel(const char* frame);
    void addItem();
    void addTerm();

    // ---- score_scene.cpp ----
    void addDoors();
    void addButtons();
    void playEnding();

    float _winW = 320, _winH = 568, _yMid = 319;
    bool _win = false;
    int _level = 1;
    int _itemNo = 0;
    yume::Ptr<FusumaLayer> _fusumaLayer;
    yume::Ptr<yume::Menu> _buttons;
    yume::Ptr<yume::MenuItem> _finishButton;
    yume::Ptr<EndingLayer> _ending;
};
