#pragma once
// The resume dialog: a new match is being started while one is saved. Yes throws the saved match
// away as a loss and starts the new one; no goes back to the choice.
#include <functional>

#include "app/dialog_layer.h"
#include "engine/nodes/menu.h"

class ContinueLayer : public DialogLayer {
  public:
    static constexpr int kMenuPriority = -1001;

    struct Answers {
        // Starts the new match: stores its choice ("saikai" 0 among it). The loss is set before and
        // goes to the disk in the same flush, so no crash can leave a discarded match resumable.
        std::function<void()> onDiscard;
        std::function<void()> onKeep;    // the title's touch back on
    };
    static yume::Ptr<ContinueLayer> create(Answers answers);
    bool init(Answers answers);

    void answerYes();
    void answerNo();
    // The back key is "no": the saved match stays.
    void keyBackClicked() override { answerNo(); }

    yume::MenuItem* getYesButton() const { return _yes.get(); }
    yume::MenuItem* getNoButton() const { return _no.get(); }

  private:
    Answers _answers;
    yume::Ptr<yume::MenuItem> _yes, _no;
};
