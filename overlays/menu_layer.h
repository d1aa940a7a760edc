#pragma once
// The in-match menu: dims the table, takes every touch, offers resume and abandon, and shows the
// twelve yaku with example cards in a scroll list. The match goes on behind it.
#include "engine/nodes/menu.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/scroll_view.h"

class MenuLayer : public yume::LayerColor {
public:
    static constexpr int kLayerPriority = -129;
    static constexpr int kButtonPriority = -130;
    static constexpr int kListPriority = -1002;
    static constexpr float kListHeight = 350; // from the container's top to the last row's centre

    static yume::Ptr<MenuLayer> create();
    bool init() override;

    void menuCloseCallback(yume::Ref* sender);
    void buttonTitle(yume::Ref* sender);

    yume::ScrollView* getScrollView() const { return _scrollView.get(); }
    yume::Menu* getButtonMenu() const { return _buttons.get(); }

    bool onTouchBegan(yume::Touch*) override { return true; }
    // Escape closes the menu, Enter resumes (its default); no key of play reaches the table.
    bool keyPressed(yume::Key key) override;

private:
    void showButton();
    void addYakuList(float buttonsY);
    yume::Size _win;
    yume::Ptr<yume::ScrollView> _scrollView;
    yume::Ptr<yume::Menu> _buttons;
};
