// The character detail panel of the collection: description, portrait, and the picture with one
// cell uncovered per level beaten.
#include "app/load_data.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/audio.h"
#include "progress/shared_object.h"
#include "title/detail_panel.h"
#include "title/level_layout.h"
#include "title/sub_screen_parts.h"
#include "title/zukan_menu.h"

using namespace yume;
using namespace sub_screen;

namespace {

// The "char_desc" of the first roster entry of `charNo` in any season; empty when none.
std::string charDescription(int charNo) {
    // Seasons are searched in list order and the first match wins, so a character listed in
    // several seasons shows the description from the earliest list entry.
    for (const Value& roster : SharedObject::shared().getCharLists())
        for (const Value& entry : roster.asValueVector())
            if (charNoOf(entry) == charNo) return valueAt(entry.asValueMap(), "char_desc").asString();
    return "";
}

// Over the picture, one cell per level: see-through once the level is beaten, masked until then.
void addCells(Sprite& picture, int charNo, int clear) {
    const Size size = picture.getContentSize();
    for (int cell = 0; cell < level_layout::kCells; ++cell) {
        // A cell stands for the level that levelAt() assigns to it, not for its own index. With a
        // clear value of 3, the cells of levels 0, 1 and 2 are see-through and the others are
        // masked.
        const bool beaten = level_layout::levelAt(charNo, cell) < clear;
        Ptr<Sprite> frame = LoadData::shared().spriteOrEmpty(beaten ? "frame_toumei.png" : "frame_mask.png");
        const Size cellSize = frame->getContentSize();
        // Cells run three to a row from the top left, around the picture's centre. Cell 5 gives
        // column 2, row 1: one cell width right of the centre, on the middle row.
        const int column = cell % 3, row = cell / 3;
        frame->setPosition(size.width / 2 + static_cast<float>(column - 1) * cellSize.width,
                           size.height / 2 - static_cast<float>(row - 1) * cellSize.height);
        frame->setAnchorPoint({0.5f, 0.5f});
        picture.addChild(frame, 12);
    }
}

void addOverPicture(Sprite& picture, const std::string& frame, int z) {
    Ptr<Sprite> sprite = LoadData::shared().spriteOrEmpty(frame);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(picture.getContentSize().width / 2, picture.getContentSize().height / 2);
    picture.addChild(sprite, z);
}

} // namespace

void ZukanMenu::showZukan(int btnNo) {
    const int charNo = btnNo - kButtonBase;
    AudioEngine::shared().playEffect("se_tap.mp3");
    log("#### showZukan btn_no %d", btnNo);

    // The close callback holds a Ptr to the menu instead of a bare this, so the menu it calls
    // stays referenced as long as the callback exists.
    Ptr<ZukanMenu> self(this);
    Ptr<DetailPanel> panel = DetailPanel::createFor(*_host, kDetailTag, [self] { self->hideZukan(); });
    // Nothing has been switched off yet, so leaving here keeps the list usable.
    if (!panel) return;
    const Size visible = Director::shared().getVisibleSize();
    const float centreX = visible.width / 2;

    Ptr<Sprite> name = LoadData::shared().characterPicture("str", charNo);
    name->setAnchorPoint({0, 0.5f});
    name->setPosition(10, panel->topBarY());
    panel->addChild(name, 10);

    // The content is stacked from the bottom up: description at y 0, then the profile, then the
    // picture, each placed from the measured top of the one below. A longer description therefore
    // pushes the rest up.
    Ptr<Node> content = Node::create();
    Ptr<Label> description = panelText(charDescription(charNo) + "\n　", 17);
    description->setPosition(centreX, 0);
    content->addChild(description);

    Ptr<Sprite> profile = LoadData::shared().characterPicture("pr", charNo);
    profile->setScale(1.5f);
    profile->setAnchorPoint({0.5f, 0});
    profile->setPosition(centreX, description->getContentSize().height + 10);
    content->addChild(profile);

    Ptr<Sprite> picture = LoadData::shared().imageOr(numbered("char_frame_%d.jpg", charNo), "char_frame_dummy.jpg");
    picture->setAnchorPoint({0.5f, 0});
    // The bounding box is used because the profile is scaled by 1.5, which its content size does
    // not show.
    picture->setPosition(centreX, profile->getBoundingBox().getMaxY() + 10);
    content->addChild(picture);
    const int clear = clearValue(charNo);
    addCells(*picture, charNo, clear);
    // A clear value of 9 still gets the line mask and the normal frame; 10 is the first to get the
    // other one. Both overlays sit above the cells, which are at z 12.
    if (clear > 9) {
        addOverPicture(*picture, "frame_char.png", 220);
    } else {
        addOverPicture(*picture, "frame_mask_line.png", 210);
        addOverPicture(*picture, "frame_char_normal.png", 220);
    }

    panel->setContent(content, picture->getBoundingBox().getMaxY() + 20,
                      visible.height - kListBottom - panel->closeButtonHeight() - 40);
    panel->open(*_host);
    // The list behind the panel must not scroll along with it; hideZukan() gives it its touches
    // back.
    _scrollView->setTouchEnabled(false);
}

// This is the panel's own way out. The list is still showing behind it, so its scrolling has to be
// switched on again here.
void ZukanMenu::hideZukan() {
    DetailPanel::close(*_host, kDetailTag);
    _scrollView->setTouchEnabled(true);
}
