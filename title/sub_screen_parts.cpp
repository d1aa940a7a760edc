/*
 * Builds the pieces the title's sub-screens share out of labels, sprites and scroll views, laid
 * out from the director's visible size. buildFrame prepares a screen through addTopBar and, when
 * asked, addBottomMask, while makeScrollView wraps content that addRecordRow and addSeasonLabel
 * can fill. Nothing is kept here between calls: the caller carries the running height from one row
 * to the next. The remaining functions read stored progress and the shared rosters, so the season
 * walk follows the host's season numbers at the time of the call.
 */
#include "title/sub_screen_parts.h"

#include <algorithm>

#include <cstdio>

#include "app/load_data.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/menu.h"
#include "progress/keys.h"
#include "progress/shared_object.h"

using namespace yume;

namespace sub_screen {

std::string numbered(const char* format, int number, int second) {
    // Text beyond 95 bytes is cut off. A format with a single "%d" simply ignores `second`.
    char text[96];
    std::snprintf(text, sizeof text, format, number, second);
    return text;
}

Ptr<Label> whiteLabel(const std::string& text, float fontSize, Size dimensions, TextHAlignment align) {
    Ptr<Label> label = Label::createWithTTF(text, "", fontSize, dimensions, align);
    if (label) label->setColor({255, 255, 255});
    return label;
}

float addRecordRow(Node& content, float y, const std::string& name, const std::string& value, int nameTag,
                   int valueTag) {
    const float w = Director::shared().getVisibleSize().width;
    Ptr<Label> left = whiteLabel(name, kRecordFontSize);
    Ptr<Label> right = whiteLabel(value, kRecordFontSize, {}, TextHAlignment::Right);
    // Both labels are checked before either is added, so a failure never leaves half a row behind.
    if (!left || !right) return 0;
    left->setAnchorPoint({0, 0});
    left->setPosition(0.1f * w, y);
    // Anchored at its right edge, a longer value grows leftwards; at a width of 320 the row runs
    // from 32 to 288.
    right->setAnchorPoint({1, 0});
    right->setPosition(0.9f * w, y);
    content.addChild(left, 0, nameTag);
    content.addChild(right, 0, valueTag);
    return std::max(left->getContentSize().height, right->getContentSize().height);
}

Ptr<Label> panelText(const std::string& text, float fontSize) {
    Ptr<Label> label = Label::createWithTTF(text, "", fontSize, {280, 0});
    label->setColor({255, 255, 255});
    label->setAnchorPoint({0.5f, 0});
    return label;
}

float addTopBar(Node& screen, const std::string& heading, std::function<void()> onBack) {
    const Size visible = Director::shared().getVisibleSize();
    const float y = visible.height - kTopBarDrop;
    auto back = MenuItemImage::create("btn_half_back.png", "btn_half_back_on.png",
                                      [onBack = std::move(onBack)](Ref*) { onBack(); });
    float backHeight = 0;
    if (back) {
        back->setAnchorPoint({0, 0.5f});
        back->setPosition(10, y);
        backHeight = back->getContentSize().height;
        auto menu = Menu::createWith(back);
        // With the menu at the origin, the item's position counts from the screen's own corner.
        menu->setPosition(0, 0);
        screen.addChild(menu, 2);
    } else {
        log("#### no frame btn_half_back.png");
    }
    Ptr<Sprite> title = LoadData::shared().spriteOrEmpty(heading);
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition(visible.width / 2, y);
    screen.addChild(title, 2);
    return backHeight;
}

void addBottomMask(Node& screen) {
    const Size visible = Director::shared().getVisibleSize();
    Ptr<Sprite> mask = LoadData::shared().spriteOrEmpty("title_bg_mask.png");
    const Size size = mask->getContentSize();
    // A picture without a size would make the scale below divide by zero, so the screen then goes
    // without a mask.
    if (size.width <= 0 || size.height <= 0) return;
    mask->setAnchorPoint({0.5f, 0});
    mask->setPosition(visible.width / 2, 0);
    // Each axis is scaled by itself: a 64 x 48 picture on a 320 x 480 screen gets 5 and 10.
    mask->setScale(visible.width / size.width, visible.height / size.height);
    screen.addChild(mask, 0);
}

float buildFrame(Node& screen, TitleScreenHost& host, const std::string& heading, Mask mask) {
    screen.setContentSize(Director::shared().getVisibleSize());
    screen.setVisible(false);
    // The button keeps a reference to `host`, which must therefore outlive the screen.
    const float backHeight = addTopBar(screen, heading, [&host] { host.buttonMenu(); });
    if (mask == Mask::Behind) addBottomMask(screen);
    return backHeight;
}

Ptr<ScrollView> makeScrollView(Node* content, float contentHeight, float viewHeight) {
    const float width = Director::shared().getVisibleSize().width;
    Ptr<ScrollView> view = ScrollView::create({width, viewHeight}, content);
    view->setTouchPriority(kListPriority);
    view->setPosition(0, kListBottom);
    view->setContentSize({width, contentHeight});
    // Lines up the top edges: content 800 tall in a view of 400 gets -400, and content of 300 gets
    // +100, so a short list also starts at the top.
    view->setContentOffset({0, viewHeight - contentHeight});
    return view;
}

int clearValue(int charNo) { return progress::get(progress::keys::kClear, charNo); }

int charNoOf(const Value& rosterEntry) { return valueAt(rosterEntry.asValueMap(), "char_no").asInt(); }

void forEachOpenSeason(const TitleScreenHost& host,
                       const std::function<void(int season, const ValueVector& roster)>& visit) {
    const ValueVector& rosters = SharedObject::shared().getCharLists();
    for (size_t i = 0; i < rosters.size(); ++i) {
        const int season = static_cast<int>(i) + 1;
        // Seasons count from 1, the list from 0. With season 2 current, 3 the highest and four
        // rosters, only seasons 1 and 2 are visited.
        if (season > host.currentSeason() || season > host.highestSeason()) continue;
        visit(season, rosters[i].asValueVector());
    }
}

float addSeasonLabel(Node& content, const TitleScreenHost& host, int season, float top) {
    // While season 1 is the current one `top` comes back unchanged, so callers need no check of
    // their own.
    if (host.currentSeason() <= 1) return top;
    Ptr<Sprite> label = LoadData::shared().spriteOrEmpty(numbered("lbl_season_%d.png", season));
    label->setAnchorPoint({0.5f, 0});
    label->setPosition(Director::shared().getVisibleSize().width / 2, top + 20);
    content.addChild(label);
    return top + 20 + label->getContentSize().height;
}

} // namespace sub_screen
