/*
 * Builds the shell of a modal panel and puts it on the title or takes it off. createFor makes a
 * panel that is not yet in the tree, the caller fills it through setContent, and open adds it
 * under its tag and turns the title's touch off. close undoes both from the tag alone, so a button
 * callback needs no pointer to the panel.
 */
#include "title/detail_panel.h"

#include "engine/nodes/director.h"
#include "engine/nodes/menu.h"
#include "engine/services/audio.h"
#include "title/sub_screen_parts.h"

using namespace yume;

Ptr<DetailPanel> DetailPanel::createFor(TitleScreenHost& host, int tag, std::function<void()> onClose) {
    Node* parent = host.panelParent();
    // A panel counts as open once open() has added it under this tag, so a second request ends
    // here.
    if (!parent || parent->getChildByTag(tag)) return nullptr;
    Ptr<DetailPanel> panel = makeInit<DetailPanel>(std::move(onClose));
    if (panel) panel->_panelTag = tag;
    return panel;
}

void DetailPanel::open(TitleScreenHost& host) {
    if (Node* parent = host.panelParent()) parent->addChild(this, kZOrder, _panelTag);
    host.setTitleTouchEnabled(false);
}

void DetailPanel::close(TitleScreenHost& host, int tag) {
    AudioEngine::shared().playEffect("se_tsutsumi.mp3");
    host.setTitleTouchEnabled(true);
    if (Node* parent = host.panelParent()) parent->removeChildByTag(tag, true);
}

bool DetailPanel::init(std::function<void()> onClose) {
    const Size visible = Director::shared().getVisibleSize();
    if (!LayerColor::init(Color4B{0, 0, 0, kOpacity}, visible.width, visible.height)) return false;
    setTouchPriority(kPanelPriority);
    setSwallowsTouches(true);
    setShieldsBeneath(true);
    setTouchEnabled(true);
    auto close = MenuItemImage::create("btn_half_peke.png", "btn_half_peke_on.png",
                                       [onClose = std::move(onClose)](Ref*) { onClose(); });
    if (!close) return false;
    // Right-centred 10 points in from the right edge, its top 30 points below the screen's top,
    // where the level panel has its close button too.
    _closeHeight = close->getContentSize().height;
    _topBarY = visible.height - sub_screen::kTopBarDrop - _closeHeight / 2;
    close->setAnchorPoint({1, 0.5f});
    close->setPosition(visible.width - 10, _topBarY);
    auto menu = Menu::createWith(close);
    menu->setPosition(0, 0);
    // The panel swallows touches, so the button needs its own priority, -130 against the panel's
    // -129, to be asked first.
    menu->setTouchPriority(kButtonPriority);
    addChild(menu, 10);
    return true;
}

void DetailPanel::setContent(Node* content, float contentHeight, float viewHeight) {
    // The panel holds one scroll view, so a later call replaces the earlier content.
    if (_scrollView) removeChild(_scrollView, true);
    _scrollView = sub_screen::makeScrollView(content, contentHeight, viewHeight);
    addChild(_scrollView, 1);
}
