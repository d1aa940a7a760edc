#pragma once
// The item collection: per opponent nine cells, one item unlocked per level beaten, and the
// detail panel (tag 521) with the item's picture, name and description. The node itself is the
// title's `_katana_contents` container.
#include <vector>

#include "engine/nodes/node.h"
#include "engine/nodes/scroll_view.h"
#include "title/title_screen_host.h"

class KatanaMenu : public yume::Node {
public:
    static constexpr int kDetailTag = 521;
    static constexpr int kButtonBase = 6000; // + item number

    // `makeKatanaMenu`: built hidden, its scroll view's touch off until shown.
    static yume::Ptr<KatanaMenu> create(TitleScreenHost& host);

    yume::ScrollView* getKatanaScrollView() const;
    // The unlocked thumbnails, each tagged with its button number.
    const std::vector<yume::Node*>& hitList() const;

    void showKatana(int btnNo);
    void hideKatana();

    bool init(TitleScreenHost& host);

    // The number of item `k` (1..9) of character `charNo`.
    static int itemNo(int charNo, int k);

private:
    // The nine cells and the name plate of one character, from `bottom` up; returns the plate's top.
    float addBlock(yume::Node& content, int charNo, float bottom);

    TitleScreenHost* _host = nullptr;
    yume::Ptr<yume::ScrollView> _scrollView;
    std::vector<yume::Node*> _hitList;
};
