/*
 * Builds a dark veil the size of the visible area, with the owner's label above a grid of
 * scaled-down cards. init() lays the cards out in the order of the ids, asking cardPoint() for
 * each place, and remembers the ids it could show.
 */
#include "match/pile_view.h"

#include "engine/nodes/director.h"
#include "match/card.h"

using namespace yume;

namespace {
constexpr uint8_t kVeilOpacity = 200;
constexpr float kTitleFontSize = 14;
} // namespace

Ptr<PileView> PileView::create(const std::string& owner, const std::vector<int>& ids) {
    return makeInit<PileView>(owner, ids);
}

// A full row is centred on W / 2 and a shorter one keeps the same left edge. Index 9 is column 1,
// row 1: x = W / 2 - 133 + 38, y = 0.78 H - 56.
Vec2 PileView::cardPoint(size_t index, float W, float H) {
    const float left = W / 2 - kStepX * (kColumns - 1) / 2;
    const auto column = static_cast<float>(index % kColumns), row = static_cast<float>(index / kColumns);
    return {left + kStepX * column, kTopRatio * H - kStepY * row};
}

bool PileView::init(const std::string& owner, const std::vector<int>& ids) {
    const Size visible = Director::shared().getVisibleSize();
    if (!LayerColor::init(Color4B{0, 0, 0, kVeilOpacity}, visible.width, visible.height)) return false;
    _title = Label::createWithTTF(owner, "", kTitleFontSize);
    _title->setColor({255, 255, 255});
    _title->enableShadow({0, 0, 0, 255}, {1, -1});
    _title->setPosition(visible.width / 2, kTopRatio * visible.height + kStepY * 0.75f);
    addChild(_title, 1);
    for (const int id : ids) {
        Ptr<Card> card = Card::gameSprite(id);
        if (!card) continue;
        card->setVisible(true);
        card->actionMekuru(); // turned face up as a card laid down is
        card->setScale(kCardScale);
        // The count of cards shown so far is the grid index, so an id without a sprite leaves no
        // gap.
        card->setPosition(cardPoint(_ids.size(), visible.width, visible.height));
        addChild(card, 2);
        _ids.push_back(id);
    }
    return true;
}
