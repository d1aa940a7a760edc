#pragma once
// The review prompt the title shows at win milestones: the rounds won so far, a button to the
// store page, a close button and a toggle to never be asked again.
#include <functional>
#include <string>
#include <vector>

#include "app/dialog_layer.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"

class ReviewLayer : public DialogLayer {
  public:
    static constexpr int kMenuPriority = -1001;
    static constexpr int kConfettiZ = 201;

    // `onClose` runs when the prompt closes, before it leaves its parent (the title switches its
    // touch back on there).
    static yume::Ptr<ReviewLayer> create(std::function<void()> onClose);
    bool init(std::function<void()> onClose);

    // The number shown for `wins`: rounded down to 50 above 100, else to 10.
    static int shownValue(int wins);
    // The digit frames of `value`: hundreds, tens and ones from 100 up, tens and ones from 10.
    static std::vector<std::string> digitFrames(int value);

    void close();
    // The back key closes the prompt, as its close button does.
    void keyBackClicked() override { close(); }
    void toggleNeverAgain();
    bool neverAgain() const { return _neverAgain; }

    yume::Sprite* getNotice() const { return _notice.get(); }
    yume::Node* getNumberRow() const { return _numberRow.get(); }
    yume::MenuItem* getReviewButton() const { return _reviewButton.get(); }
    yume::MenuItem* getCloseButton() const { return _closeButton.get(); }
    yume::MenuItemToggle* getNeverAgainToggle() const { return _toggle.get(); }

  private:
    void celebrate();
    void addNumber(int value);
    void addButtons();

    std::function<void()> _onClose;
    bool _neverAgain = false;
    int _wins = 0;
    yume::Ptr<yume::Sprite> _notice;
    yume::Ptr<yume::Node> _numberRow;
    yume::Ptr<yume::MenuItem> _reviewButton, _closeButton;
    yume::Ptr<yume::MenuItemToggle> _toggle;
};
