/*
 * Builds the item collection as one tall scrolling column. init walks the open seasons and lets
 * addBlock add a grid and name plate per character, each call returning the height from which the
 * next one starts. Unlocked cells go into the hit list with a tag made from the item number, which
 * showKatana later turns back into the item.
 */
#include "title/katana_menu.h"
#include "app/load_data.h"

#include "engine/nodes/director.h"
#include "title/sub_screen_parts.h"

using namespace yume;
using namespace sub_screen;

namespace {
constexpr float kCellStep = 105;
// Three rows of kCellStep; change the two together, or the rows no longer fill the space below the
// name plate.
constexpr float kGridHeight = 315;
} // namespace

Ptr<KatanaMenu> KatanaMenu::create(TitleScreenHost& host) { return makeInit<KatanaMenu>(host); }

// Character 203 with k = 4 gives 200 + 30 + 4 = 234. The character's last two digits must stay
// below 10, or the number runs into the next season's hundreds.
int KatanaMenu::itemNo(int charNo, int k) { return 100 * (charNo / 100) + 10 * (charNo % 100) + k; }

bool KatanaMenu::init(TitleScreenHost& host) {
    _host = &host;
    const Size visible = Director::shared().getVisibleSize();
    const float backHeight = buildFrame(*this, host, "lbl_katana.jpg", Mask::Behind);

    // Bottom-up like the character collection: the latest season on top, its first character
    // first.
    Ptr<Node> content = Node::create();
    float top = 0, y = 10;
    forEachOpenSeason(host, [&](int season, const ValueVector& roster) {
        // The column grows upwards, so the roster is walked backwards to leave its first character
        // on top.
        for (auto entry = roster.rbegin(); entry != roster.rend(); ++entry) {
            top = addBlock(*content, charNoOf(*entry), y);
            y = top + 20;
        }
        top = addSeasonLabel(*content, host, season, top);
        y = top + 20;
    });
    _scrollView = makeScrollView(content, top + 20, visible.height - kListBottom - backHeight - 40);
    _scrollView->setTouchEnabled(false);
    addChild(_scrollView, 1);
    return true;
}

float KatanaMenu::addBlock(Node& content, int charNo, float bottom) {
    const float centreX = Director::shared().getVisibleSize().width / 2;
    const int clear = clearValue(charNo);
    // Items 1 to 3 on the top row, 7 to 9 on the bottom one.
    for (int k = 9; k >= 1; --k) {
        const int item = itemNo(charNo, k);
        Ptr<Sprite> cell;
        // The stored value is one more than the number of unlocked items: 4 unlocks items 1 to 3,
        // 10 unlocks all nine, and 0 or 1 none. Locked cells get neither a tag nor a place in the
        // hit list.
        if (k < clear) {
            cell = LoadData::shared().imageOr(numbered("thumb_item_%d.jpg", item), "thumb_item_dummy.jpg");
            cell->setTag(kButtonBase + item);
            _hitList.push_back(cell.get());
        } else {
            cell = LoadData::shared().spriteOrEmpty("item_lock_bg.png");
            Ptr<Sprite> lock = LoadData::shared().spriteOrEmpty("unlock.png");
            lock->setAnchorPoint({0.5f, 0.5f});
            lock->setPosition(50, 50);
            cell->addChild(lock);
        }
        // k = 1 is column 0, row 0: 105 left of the centre and 210 above bottom. k = 9 is column
        // 2, row 2: 105 right of it and level with bottom.
        const int column = (k - 1) % 3, row = (k - 1) / 3;
        cell->setAnchorPoint({0.5f, 0});
        cell->setPosition(centreX + static_cast<float>(column - 1) * kCellStep,
                          bottom + kGridHeight - kCellStep * static_cast<float>(row + 1));
        content.addChild(cell);
    }

    Ptr<Sprite> plate = LoadData::shared().spriteOrEmpty("lbl_noma_bg.jpg");
    plate->setAnchorPoint({0, 0});
    plate->setPosition(0, bottom + kGridHeight + 10);
    const float middle = plate->getContentSize().height / 2;
    Ptr<Sprite> name = LoadData::shared().characterPicture("str", charNo);
    name->setAnchorPoint({0, 0.5f});
    name->setPosition(10, middle);
    plate->addChild(name);
    Ptr<Sprite> noma = LoadData::shared().spriteOrEmpty("char_str_noma.png");
    noma->setAnchorPoint({0, 0.5f});
    noma->setPosition(10 + name->getContentSize().width + 10, middle);
    plate->addChild(noma);
    content.addChild(plate);
    return plate->getBoundingBox().getMaxY();
}

ScrollView* KatanaMenu::getKatanaScrollView() const { return _scrollView.get(); }

const std::vector<Node*>& KatanaMenu::hitList() const { return _hitList; }
