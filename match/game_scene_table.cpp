// Where the cards lie: hand positions, field slots, the free slot, the re-layout and the veil.
#include <algorithm>
#include <array>
#include <cstddef>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "engine/services/random.h"
#include "match/round/card_table.h"
#include "match/game_scene.h"
#include "match/table_layout.h"

using namespace yume;

namespace {

PositionList toPositions(const std::vector<Vec2>& points) {
    PositionList list;
    list.reserve(points.size());
    for (Vec2 p : points)
        list.push_back(FieldPosition::create(p));
    return list;
}

// A card that lies still exactly where the re-layout puts it is left alone. Its move would only
// hold it there for the move's 0.1 s, and whatever is started on the card meanwhile comes after
// the move and so wins over it in every frame: the table looks the same, frame by frame, without
// an action for every card of the hands and piles at each change of turn.
bool lyingStill(const Card& card) { return card.getNumberOfRunningActions() == 0; }
bool lyingStillAt(const Card& card, Vec2 position) { return lyingStill(card) && card.getPosition() == position; }
bool lyingStillInPile(const Card& card, Vec2 position) {
    return lyingStillAt(card, position) && card.getRotation() == 0 && card.getScaleX() == match::kPileScale &&
           card.getScaleY() == match::kPileScale;
}

// Only traces the spacing; the points themselves come from yourHandPoints and enemyHandPoints, so
// no layout depends on this. An empty hand logs nothing.
void logHandSpacing(int n, float span) {
    if (n <= 0) return;
    const match::HandSpacing w = match::handSpacing(n, span);
    log("#### temp_card_width %f", w.share);
    log("#### temp_card_width %f", w.spacing);
}

} // namespace

std::vector<Vec2> GameScene::yourCardPoints(int n) const {
    logHandSpacing(n, match::kYourHandSpan);
    return match::yourHandPoints(n, _winW);
}

std::vector<Vec2> GameScene::enemyCardPoints(int n) const {
    // Worked out like the player's spacing and logged, though the computer's cards overlap.
    logHandSpacing(n, match::kEnemyHandSpan);
    return match::enemyHandPoints(n, _winH);
}

PositionList GameScene::generateYourCardPoint(int n) {
    return toPositions(yourCardPoints(n));
}

PositionList GameScene::generateEnemyCardPoint(int n) {
    return toPositions(enemyCardPoints(n));
}

// Slots are added in index order and searchFieldAkiPosition walks them in that order, so the
// lowest free index wins.
void GameScene::generateFieldCardPoint() {
    for (int slot = 0; slot < match::kFieldSlotCount; ++slot)
        _fieldPosisionList.push_back(FieldPosition::create(match::fieldSlotPoint(slot, _winW, _winH)));
}

// Takes the first slot whose centre lies in no field card's box and keeps it in _akiPosition,
// where cardToAkiField sends the next discard. It reads where the sprites are now, so it has to
// run once a card has landed; startGame and cardToAkiField both call it from a delayed step.
void GameScene::searchFieldAkiPosition() {
    // Each card's box is worked out once rather than once per slot; the field never holds more
    // than the 48 cards.
    std::array<Rect, match::kCardCount> boxes;
    const size_t count = std::min(_cardFieldList.size(), boxes.size());
    for (size_t i = 0; i < count; ++i)
        boxes[i] = _cardFieldList[i]->getBoundingBox();
    for (const auto& slot : _fieldPosisionList) {
        const Vec2 centre = slot->getPoint();
        // Only the centre counts: a card that merely overlaps a slot's edge leaves it free. The
        // range stops at count because the boxes after it were never filled.
        const bool covered = std::any_of(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(count),
                                         [centre](const Rect& box) { return box.containsPoint(centre); });
        if (!covered) {
            _akiPosition = centre;
            return;
        }
    }
    // All twelve covered: the next discard overlaps the card on the slot found last time.
}

float GameScene::generateRotationValue() {
    return match::rotationForDraw(Random::shared().below(10));
}

void GameScene::refreshCardList() {
    _zOrderCounter = kZOrderCounterStart;
    AudioEngine::shared().playEffect("se_syu.mp3");

    const std::vector<Vec2> yours = yourCardPoints(static_cast<int>(_cardYourList.size()));
    const std::vector<Vec2> enemies = enemyCardPoints(static_cast<int>(_cardEnemyList.size()));
    log("#### refreshCardList %d", static_cast<int>(_cardYourList.size()));
    auto moveTo = [](Card& card, Vec2 position) {
        if (!lyingStillAt(card, position)) card.runAction(MoveTo::create(0.1f, position));
    };
    for (size_t i = 0; i < _cardYourList.size(); ++i)
        moveTo(*_cardYourList[i], yours[i]);
    for (size_t i = 0; i < _cardEnemyList.size(); ++i)
        moveTo(*_cardEnemyList[i], enemies[i]);

    for (bool your : {true, false}) {
        const float y = your ? match::yourPileY(_winH) : match::enemyPileY(_winH);
        for (int rank : {match::kRankBright, match::kRankTane, match::kRankTanzaku, match::kRankKasu}) {
            const CardList& pile = this->*pileMember(your, rank);
            const float x0 = match::pileStartX(rank, _winW);
            const float step = match::pileStep(rank, pile.size());
            for (size_t i = 0; i < pile.size(); ++i) {
                reorderChild(pile[i], kPileZ + static_cast<int>(i));
                const Vec2 place{x0 + static_cast<float>(i) * step, y};
                if (lyingStillInPile(*pile[i], place)) continue;
                pile[i]->runAction(Spawn::create(MoveTo::create(0.1f, place), RotateTo::create(0.1f, 0),
                                                 ScaleTo::create(0.1f, match::kPileScale)));
            }
        }
    }

    for (const auto& card : _cardFieldList) {
        if (!lyingStill(*card) || card->getRotation() != 0) card->runAction(RotateTo::create(0.1f, 0));
        reorderChild(card, kFieldZ);
    }
}

void GameScene::upMask() {
    if (_maskSprite) _maskSprite->runAction(MoveTo::create(0.3f, {_winW / 2, _winH / 2}));
}

void GameScene::downMask() {
    if (_maskSprite) _maskSprite->runAction(MoveTo::create(0.1f, {_winW / 2, _winH / 2 - 100}));
}
