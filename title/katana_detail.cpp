// The item detail panel of the collection: the item's picture in its frame, its name and its
// description from the season file.
#include "app/load_data.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/audio.h"
#include "progress/shared_object.h"
#include "title/detail_panel.h"
#include "title/katana_menu.h"
#include "title/sub_screen_parts.h"

using namespace yume;
using namespace sub_screen;

namespace {

// Both texts stay empty when the item has no entry; showKatana then still opens the panel, with
// the picture and blank labels.
struct ItemText {
    std::string name, description;
};

// The first entry of `item` in its season's "item_list"; empty texts when there is none. The
// whole list is walked, each entry logged.
ItemText itemText(int item) {
    // The hundreds of an item number are its season, as KatanaMenu::itemNo builds it: item 234 is
    // looked up in season_2.plist.
    const ValueMap& seasonFile =
        valueAt(SharedObject::shared().getSeasonTable(), numbered("season_%d.plist", item / 100)).asValueMap();
    ItemText found;
    bool matched = false;
    for (const Value& entry : valueAt(seasonFile, "item_list").asValueVector()) {
        const ValueMap& fields = entry.asValueMap();
        const int number = valueAt(fields, "item_no").asInt();
        log("item_no %d", number);
        if (matched || number != item) continue;
        matched = true;
        found = {valueAt(fields, "item_name").asString(), valueAt(fields, "item_desc").asString()};
    }
    return found;
}

} // namespace

void KatanaMenu::showKatana(int btnNo) {
    // Anything up to the base itself carries no item number and is dropped before the sound plays.
    // Button 6234 gives item 234.
    if (btnNo <= kButtonBase) return;
    const int item = btnNo - kButtonBase;
    AudioEngine::shared().playEffect("se_tap.mp3");
    log("#### showKatana btn_no %d", btnNo);

    Ptr<KatanaMenu> self(this);
    Ptr<DetailPanel> panel = DetailPanel::createFor(*_host, kDetailTag, [self] { self->hideKatana(); });
    if (!panel) return;
    const Size visible = Director::shared().getVisibleSize();
    const float centreX = visible.width / 2;
    const ItemText text = itemText(item);

    Ptr<Node> content = Node::create();
    // The content is stacked from the bottom up, because each part's position depends on the
    // height of the one below. With a description 60 high the name starts at 70; if the name is 20
    // high, the picture starts at 100.
    Ptr<Label> description = panelText(text.description, 14);
    description->setPosition(centreX, 0);
    content->addChild(description);
    Ptr<Label> name = panelText(text.name, 14);
    name->setPosition(centreX, description->getContentSize().height + 10);
    content->addChild(name);

    const float pictureBottom = name->getBoundingBox().getMaxY() + 10;
    Ptr<Sprite> picture = LoadData::shared().imageOr(numbered("item_%d.jpg", item), "item_dummy.jpg");
    picture->setScale(0.8f);
    picture->setAnchorPoint({0.5f, 0});
    picture->setPosition(centreX, pictureBottom);
    content->addChild(picture, 10);
    Ptr<Sprite> frame = LoadData::shared().spriteOrEmpty("frame_item.png");
    // Scale, anchor and position must match the picture's, or the frame drawn over it no longer
    // lines up.
    frame->setScale(0.8f);
    frame->setAnchorPoint({0.5f, 0});
    frame->setPosition(centreX, pictureBottom);
    content->addChild(frame, 11);

    // The content ends at the picture's top, so its height is scaled by the same 0.8 as the
    // sprite: a picture 200 high starting at 100 gives 260.
    panel->setContent(content, pictureBottom + 0.8f * picture->getContentSize().height,
                      visible.height - kListBottom - panel->closeButtonHeight() - 40);
    panel->open(*_host);
    // The list behind the panel must not scroll while it is open; hideKatana turns it back on. The
    // early return above leaves the list's touch as it was.
    _scrollView->setTouchEnabled(false);
}

void KatanaMenu::hideKatana() {
    DetailPanel::close(*_host, kDetailTag);
    _scrollView->setTouchEnabled(true);
}
