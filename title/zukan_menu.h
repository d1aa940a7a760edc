#pragma once
// The character collection: every opponent of the open seasons, latest season on top, and the
// detail panel (tag 515) with the profile and the picture uncovered level by level. The node
// itself is the title's `_zukan_contents` container.
#include <vector>

#include "engine/core/value.h"
#include "engine/nodes/node.h"
#include "engine/nodes/scroll_view.h"
#include "title/title_screen_host.h"

class ZukanMenu : public yume::Node {
public:
    static constexpr int kDetailTag = 515;
    static constexpr int kButtonBase = 4000; // + char_no

    // `makeZukanMenu`: built hidden, its scroll view's touch off until shown.
    static yume::Ptr<ZukanMenu> create(TitleScreenHost& host);

    yume::ScrollView* getZukanScrollView() const;
    // The plates a tap can hit, each tagged with its button number.
    const std::vector<yume::Node*>& hitList() const;

    void showZukan(int btnNo);
    void hideZukan();

    bool init(TitleScreenHost& host);

private:
    // One plate per character of `roster`, its last one at the bottom `y`; returns the top of
    // the plate on top.
    float addPlates(yume::Node& content, const yume::ValueVector& roster, float y);

    TitleScreenHost* _host = nullptr;
    yume::Ptr<yume::ScrollView> _scrollView;
    std::vector<yume::Node*> _hitList;
};
