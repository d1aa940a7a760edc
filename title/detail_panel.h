#pragma once
// The dark full-screen panel a collection or help screen opens over itself: a close button at the
// top right and a vertical scroll view onto the panel's content. It takes every touch the scroll
// view and the close button leave, so nothing behind it reacts while it is open.
#include <functional>

#include "engine/nodes/scene.h"
#include "engine/nodes/scroll_view.h"
#include "title/title_screen_host.h"

class DetailPanel : public yume::LayerColor {
public:
    static constexpr int kPanelPriority = -129;
    static constexpr int kButtonPriority = -130;
    static constexpr uint8_t kOpacity = 200;

    static constexpr int kZOrder = 100;

    // The panel the title will know by `tag`; null when the title has no layer for panels, one
    // with that tag is open already, or the close button's frames are missing.
    static yume::Ptr<DetailPanel> createFor(TitleScreenHost& host, int tag, std::function<void()> onClose);
    bool init(std::function<void()> onClose);
    // Over the title at z 100 with its tag; the title's own touch off meanwhile.
    void open(TitleScreenHost& host);
    // The close button's work: the closing sound, the title's touch back, the panel `tag` gone.
    static void close(TitleScreenHost& host, int tag);

    float closeButtonHeight() const { return _closeHeight; }
    // The height at which the close button is centred.
    float topBarY() const { return _topBarY; }
    // Puts `content` (`contentHeight` tall) into a scroll view `viewHeight` high at (0, 50),
    // scrolled to its top.
    void setContent(yume::Node* content, float contentHeight, float viewHeight);
    yume::ScrollView* getScrollView() const { return _scrollView.get(); }

    bool onTouchBegan(yume::Touch*) override { return isVisibleInTree(); }

private:
    float _closeHeight = 0, _topBarY = 0;
    int _panelTag = 0;
    yume::Ptr<yume::ScrollView> _scrollView;
};
