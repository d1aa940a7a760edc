#pragma once
// A match laid out by hand for the turn flow: hands, field and stock in the places the deal and
// the re-layout put them, the table taking touches, and helpers to touch a card where no other
// card that would win the hit test lies.
#include <optional>

#include "match/round/card_table.h"
#include "match/koikoi_layer.h"
#include "match/table_layout.h"
#include "match_fixture.h"
#include "progress/keys.h"
#include "results/score_layer.h"

class TurnScene : public TableScene {
  public:
    using GameScene::_cardEnemy_10_List;
    using GameScene::_cardEnemy_1_List;
    using GameScene::_cardYour_10_List;
    using GameScene::_enable_vibe;
    using GameScene::_moodBackground;
    using GameScene::_yakuEffectList;

    template <class T> T* child() const {
        for (const auto& c : getChildren())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
};

struct TurnFixture : MatchFixture {
    yume::Ptr<TurnScene> scene;
    yume::LogCapture logs;

    TurnFixture() {
        scene = runScene<TurnScene>();
        scene->_enable_vibe = true;
        scene->setTouchEnabled(true);
    }

    // The table at the start of the player's turn: stock, hands and field in their places,
    // the raised hints settled.
    void lay(const std::vector<int>& stock, const std::vector<int>& your, const std::vector<int>& enemy,
             const std::vector<int>& field) {
        TurnScene& s = *scene;
        for (const auto* list : {&stock, &your, &enemy, &field})
            for (int id : *list)
                ASSERT_TRUE(match::isCardId(id)) << id;
        s.generateFieldCardPoint();
        const float W = 320, H = 568;
        s._cardAllList = s.cards(stock);
        for (auto& c : s._cardAllList)
            c->setPosition(match::stockPoint(W, H));
        s._cardYourList = s.cards(your);
        const auto yours = match::yourHandPoints(static_cast<int>(your.size()), W);
        for (size_t i = 0; i < your.size(); ++i) {
            s._cardYourList[i]->setPosition(yours[i]);
            s._cardYourList[i]->setUraOmote(false);
        }
        s._cardEnemyList = s.cards(enemy);
        const auto enemies = match::enemyHandPoints(static_cast<int>(enemy.size()), H);
        for (size_t i = 0; i < enemy.size(); ++i)
            s._cardEnemyList[i]->setPosition(enemies[i]);
        s._cardFieldList = s.cards(field);
        for (size_t i = 0; i < field.size(); ++i) {
            s._cardFieldList[i]->setPosition(s.getFieldPosisionList()[i]->getPoint());
            s._cardFieldList[i]->setScale(match::kFieldScale);
            s._cardFieldList[i]->setUraOmote(false);
        }
        s.adoptLists();
        s.roundState().phase = match::Phase::PlayerHand;
        s.roundState().computerMoves = false;
        s.searchFieldAkiPosition();
        s.searchYourCard();
        headless.advance(0.3);
    }

    // Captured before the test: in the side's get list and its pile.
    void captured(bool your, const std::vector<int>& ids) {
        for (int id : ids) {
            yume::Ptr<Card> c = scene->card(id);
            (your ? scene->_cardYourGetList : scene->_cardEnemyGetList).push_back(c);
            const int rank = c->rankPoint;
            CardList& pile = your ? (rank == 20   ? scene->_cardYour_20_List
                                     : rank == 10 ? scene->_cardYour_10_List
                                                  : scene->_cardYour_1_List)
                                  : (rank == 20   ? scene->_cardEnemy_20_List
                                     : rank == 10 ? scene->_cardEnemy_10_List
                                                  : scene->_cardEnemy_1_List);
            pile.push_back(c);
        }
        scene->adoptLists();
    }

    // A point on the card that none of `over` covers.
    static std::optional<yume::Vec2> pointOn(const Card* card, const CardList& over) {
        const yume::Rect box = card->getBoundingBox();
        for (int i = 1; i < 10; ++i)
            for (int j = 1; j < 10; ++j) {
                const yume::Vec2 p{box.origin.x + box.size.width * static_cast<float>(i) / 10,
                                   box.origin.y + box.size.height * static_cast<float>(j) / 10};
                const bool covered = std::ranges::any_of(over, [&](const yume::Ptr<Card>& o) {
                    return o.get() != card && o->getBoundingBox().containsPoint(p);
                });
                if (!covered) return p;
            }
        return std::nullopt;
    }

    Card* handCard(int id) const {
        for (const auto& c : scene->_cardYourList)
            if (c->getCardIdNo() == id) return c.get();
        return nullptr;
    }
    Card* fieldCard(int id) const {
        for (const auto& c : scene->_cardFieldList)
            if (c->getCardIdNo() == id) return c.get();
        return nullptr;
    }

    // Touches the hand card where no earlier hand card lies.
    void touchHand(int id) {
        Card* card = handCard(id);
        ASSERT_NE(card, nullptr) << id;
        CardList before;
        for (const auto& c : scene->_cardYourList) {
            if (c.get() == card) break;
            before.push_back(c);
        }
        auto p = pointOn(card, before);
        ASSERT_TRUE(p) << id;
        headless.tap(*p);
    }
    // Touches the field card where no other field card lies.
    void touchField(int id) {
        Card* card = fieldCard(id);
        ASSERT_NE(card, nullptr) << id;
        auto p = pointOn(card, scene->_cardFieldList);
        ASSERT_TRUE(p) << id;
        headless.tap(*p);
    }

    std::vector<int> ids(const CardList& list) const { return idsOf(list); }
};
