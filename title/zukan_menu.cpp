/*
 * Builds the scrolling list of character plates and keeps a second, flat list of the same plates
 * for hit testing. Construction goes from the bottom up: each season adds its plates, then its
 * label, and hands the height reached to the next. The plates carry their button number as a tag,
 * which the title reads on a tap and passes to showZukan(). The scroll view starts with touches
 * off, and whoever shows the list must turn them on.
 */
#include "title/zukan_menu.h"
#include "app/load_data.h"

#include "engine/nodes/director.h"
#include "title/sub_screen_parts.h"

using namespace yume;
using namespace sub_screen;

Ptr<ZukanMenu> ZukanMenu::create(TitleScreenHost& host) { return makeInit<ZukanMenu>(host); }

bool ZukanMenu::init(TitleScreenHost& host) {
    _host = &host;
    const Size visible = Director::shared().getVisibleSize();
    const float backHeight = buildFrame(*this, host, "lbl_zukan.jpg", Mask::Behind);

    // Built from the bottom up: the latest season ends on top, and within a season the first
    // character.
    Ptr<Node> content = Node::create();
    float top = 0, y = 10;
    forEachOpenSeason(host, [&](int season, const ValueVector& roster) {
        top = addPlates(*content, roster, y);
        // The label goes on after the plates because it sits above them, and its returned top is
        // where the next season starts, 10 higher.
        top = addSeasonLabel(*content, host, season, top);
        y = top + 10;
    });
    _scrollView = makeScrollView(content, top + 20, visible.height - kListBottom - backHeight - 40);
    _scrollView->setTouchEnabled(false);
    addChild(_scrollView, 1);
    return true;
}

float ZukanMenu::addPlates(Node& content, const ValueVector& roster, float y) {
    const float centreX = Director::shared().getVisibleSize().width / 2;
    // For an empty roster this is the result: the height already reached, without the gap of 10.
    float top = y - 10;
    // Walking the roster backwards puts its first character on top, since y grows upwards.
    for (auto entry = roster.rbegin(); entry != roster.rend(); ++entry) {
        const int charNo = charNoOf(*entry);
        Ptr<Sprite> plate = LoadData::shared().spriteOrEmpty("btn_full_base_white.png");
        const Size size = plate->getContentSize();
        plate->setAnchorPoint({0.5f, 0});
        plate->setPosition(centreX, y);
        plate->setTag(kButtonBase + charNo);

        Ptr<Sprite> portrait = LoadData::shared().characterPicture("img", charNo);
        portrait->setScale(0.5f);
        portrait->setAnchorPoint({0, 0});
        portrait->setPosition(10, 3);
        plate->addChild(portrait);
        Ptr<Sprite> name = LoadData::shared().characterPicture("str", charNo);
        name->setAnchorPoint({1, 0});
        name->setPosition(size.width - 10, 3);
        plate->addChild(name);
        Ptr<Sprite> profile = LoadData::shared().characterPicture("pr", charNo);
        profile->setAnchorPoint({1, 0.5f});
        profile->setPosition(size.width - 10, size.height - 5);
        plate->addChild(profile);

        content.addChild(plate);
        // These are plain pointers; the content node holds the plates, so they must not be removed
        // from it while the list is in use.
        _hitList.push_back(plate.get());
        // With y at 10 and a plate 100 high, top becomes 110 and the next plate starts at 120. The
        // gap is not part of the returned top.
        top = y + size.height;
        y = top + 10;
    }
    return top;
}

ScrollView* ZukanMenu::getZukanScrollView() const { return _scrollView.get(); }

const std::vector<Node*>& ZukanMenu::hitList() const { return _hitList; }
