#pragma once
// The resume dialog: a new match is being started while one is saved. Yes throws the saved match
// away as a loss and starts the new one; no goes back to the choice.
#include <functional>

#include "engine/nodes/menu.h"
#include "engine/nodes/scene.h"

class ContinueLayer : public yume::LayerColor {
  public:
    static constexpr int kMenuPriority = -1001;

    struct Answers {
        std::function<void()> onDiscard; // after the loss is stored: start the new match
        std::function<void()> onKeep;    // the title's touch back on
    };
    static yume::Ptr<ContinueLayer> create(Answers answers);
    bool init(Answers answers);

    void answerYes();
    void answerNo();

    yume::MenuItem* getYesButton() const { return _yes.get(); }
    yume::MenuItem* getNoButton() const { return _no.get(); }

  private:
    Answers _answers;
    yume::Ptr<yume::MenuItem> _yes, _no;
};
