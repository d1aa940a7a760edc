/*
 * Checks the table's geometry and card movements in points on a 320 x 568 window. The tests put
 * cards straight into the scene's lists instead of dealing, call the layout methods and compare
 * the results with worked-out coordinates. Field slots must be generated before a free one is
 * searched for, and movements are read only after the headless clock has advanced.
 */
#include <gtest/gtest.h>

#include "match/table_layout.h"
#include "match_fixture.h"

using namespace yume;

TEST(TableLayout, HandSpacingForOneToEightCards) {
    MatchFixture f;
    auto table = f.runScene();
    // Up to five cards keep a spacing of 60, as 5 x 60 fills the width of 300. Beyond that the
    // even share w = 300 / n shrinks by (55 - w) / n: for eight cards 37.5 - 17.5 / 8 = 35.3125.
    const float expected[] = {60,      60, 60, 60, 60, 50 - 5.0f / 6, 300.0f / 7 - (55 - 300.0f / 7) / 7,
                              35.3125f};
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const PositionList points = table->generateYourCardPoint(n);
        ASSERT_EQ(points.size(), static_cast<size_t>(n));
        const float w = expected[n - 1];
        // The row is centred on x 160 and each card on its own share: two cards start from 100 and
        // stand at 130 and 190.
        const float x0 = 160 - n * 0.5f * w;
        for (int i = 0; i < n; ++i)
            EXPECT_AT(points[i]->getPoint(), Vec2(x0 + w * i + w * 0.5f, 100));
    }
    EXPECT_NEAR(match::handSpacing(7, 300).spacing, 41.1, 0.05);
    EXPECT_TRUE(table->generateYourCardPoint(0).empty());

    // Starting the capture only now keeps the earlier calls out of the exact comparison. The two
    // lines are the even share and the reduced spacing.
    LogCapture log;
    table->generateYourCardPoint(8);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"#### temp_card_width 37.500000", "#### temp_card_width 35.312500"}));

    const PositionList theirs = table->generateEnemyCardPoint(3);
    ASSERT_EQ(theirs.size(), 3u);
    EXPECT_EQ(theirs[2]->getPoint(), Vec2(40, 568));
}

TEST(TableLayout, FieldSlotsTwoRowsFromTheRight) {
    MatchFixture f;
    auto table = f.runScene();
    table->generateFieldCardPoint();
    const PositionList& slots = table->getFieldPosisionList();
    ASSERT_EQ(slots.size(), 12u);
    // Even indexes form the upper row and odd ones the lower, with columns 40.5 apart: slot 11 is
    // in the sixth column, at 235 - 5 x 40.5 = 32.5.
    EXPECT_EQ(slots[0]->getPoint(), Vec2(235, 354));
    EXPECT_EQ(slots[1]->getPoint(), Vec2(235, 284));
    EXPECT_EQ(slots[2]->getPoint(), Vec2(194.5f, 354));
    EXPECT_EQ(slots[11]->getPoint(), Vec2(32.5f, 284));
    EXPECT_FALSE(slots[0]->getFlag());
}

TEST(TableLayout, FreeSlotIsTheFirstCentreNoDrawnCardCovers) {
    MatchFixture f;
    auto table = f.runScene();
    table->generateFieldCardPoint();
    const PositionList& slots = table->getFieldPosisionList();
    // Puts a card on a slot and into the field list, and hands it back so that a test can move or
    // remove it later.
    auto put = [&](int id, int slot, float scale, float angle) {
        Ptr<Card> c = table->card(id);
        c->setPosition(slots[slot]->getPoint());
        c->setScale(scale);
        c->setRotation(angle);
        table->_cardFieldList.push_back(c);
        return c;
    };

    table->searchFieldAkiPosition();
    EXPECT_EQ(table->getAkiPosition(), slots[0]->getPoint()); // empty field

    put(11, 0, 0.7f, -25);
    Ptr<Card> second = put(21, 1, 0.7f, 20);
    put(31, 2, 0.7f, 5);
    table->searchFieldAkiPosition();
    EXPECT_EQ(table->getAkiPosition(), slots[3]->getPoint());

    // A capture takes the card off slot 1: that slot is found again.
    table->_cardFieldList.erase(table->_cardFieldList.begin() + 1);
    // The pointer returned by put keeps the card alive after the erase, so it can still be
    // detached here.
    second->removeFromParent();
    table->searchFieldAkiPosition();
    EXPECT_EQ(table->getAkiPosition(), slots[1]->getPoint());

    // Covering goes by the drawn box: a card lying between slots 3 and 5 covers both only when
    // its turned box is wide enough.
    put(41, 1, 1, 0);
    const Vec2 between = (slots[3]->getPoint() + slots[5]->getPoint()) * 0.5f;
    Ptr<Card> lying = put(51, 3, 0.7f, 0);
    lying->setPosition(between);
    table->searchFieldAkiPosition();
    EXPECT_EQ(table->getAkiPosition(), slots[3]->getPoint()); // 0.7 upright: 18.9 half-width < 20.25
    // Turned, the card reaches from 131.25 to 217.25 and covers the centres at 154 and 194.5. Slot
    // 4 lies 70 points higher, out of its reach, and becomes the first free one.
    lying->setScale(1);
    lying->setRotation(90);
    table->searchFieldAkiPosition();
    EXPECT_EQ(table->getAkiPosition(), slots[4]->getPoint()); // turned: 43 half-width covers 3 and 5

    // All twelve covered: the slot found before stays.
    for (int slot = 4; slot < 12; ++slot)
        put(60 + slot % 4 + 1, slot, 0.7f, 0);
    // A full field gives no sign of its own: the result is still slot 4, although a card now
    // covers it.
    table->searchFieldAkiPosition();
    EXPECT_EQ(table->getAkiPosition(), slots[4]->getPoint());
}

TEST(TableLayout, RotationTableByDraw) {
    MatchFixture f;
    auto table = f.runScene();
    Random::shared().script({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 19});
    std::vector<float> angles;
    for (int i = 0; i < 11; ++i)
        angles.push_back(table->generateRotationValue());
    // The draws listed never give an upright card: 4 gives -5 and 5 gives 5. Draws 7 and 8 share
    // 15, and both 9 and 19 give 20.
    EXPECT_EQ(angles, (std::vector<float>{-25, -20, -15, -10, -5, 5, 10, 15, 15, 20, 20}));
}

TEST(TableLayout, PileSteps) {
    struct Case {
        int rank;
        size_t count;
        float step;
    };
    // Neighbouring counts mark where a pile tightens: rank 10 goes from 8 to 6 at four cards and
    // to 4 at six, while rank 1 does so at six and nine.
    const Case cases[] = {
        {20, 5, 8}, {10, 3, 8}, {10, 4, 6}, {10, 5, 6}, {10, 6, 4}, {5, 4, 6},
        {5, 9, 4},  {1, 5, 8},  {1, 6, 6},  {1, 8, 6},  {1, 9, 4},  {1, 16, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(match::pileStep(c.rank, c.count), c.step) << c.rank << " x" << c.count;
}

TEST(TableLayout, RelayoutClosesHandsAndStacksPiles) {
    MatchFixture f;
    auto table = f.runScene();
    table->_cardYourList = table->cards({11, 21, 31});
    table->_cardEnemyList = table->cards({41, 51});
    table->_cardYour_1_List = table->cards({12, 22, 32, 42, 52, 62});
    table->_cardFieldList = table->cards({71});
    table->_cardFieldList[0]->setRotation(-20);
    for (auto& c : table->_cardYour_1_List)
        c->setRotation(15);
    LogCapture log;
    table->refreshCardList();
    // The counter, sound and log are checked as soon as the call returns; the card positions need
    // the 0.15 s below.
    EXPECT_EQ(table->getZOrderCounter(), 150);
    EXPECT_EQ(f.audio.events().back().name, "se_syu.mp3");
    EXPECT_TRUE(log.contains("#### refreshCardList 3"));
    f.headless.advance(0.15);

    const PositionList hand = table->generateYourCardPoint(3);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_AT(table->_cardYourList[i]->getPosition(), hand[i]->getPoint());
    EXPECT_AT(table->_cardEnemyList[1]->getPosition(), Vec2(25, 568));
    for (size_t i = 0; i < 6; ++i) {
        const Card* c = table->_cardYour_1_List[i];
        // Six cards of rank 1 take a step of 6, so the last one lies at x 270. The rising z-order
        // puts each card over the one before it.
        EXPECT_AT(c->getPosition(), Vec2(240 + 6.0f * i, 0.35f * 568));
        EXPECT_NEAR(c->getScale(), 0.6f, 1e-4);
        EXPECT_NEAR(c->getRotation(), 0, 1e-4);
        EXPECT_EQ(c->getLocalZOrder(), 30 + static_cast<int>(i));
    }
    EXPECT_NEAR(table->_cardFieldList[0]->getRotation(), 0, 1e-4);
    EXPECT_EQ(table->_cardFieldList[0]->getLocalZOrder(), 15);
}

TEST(TableLayout, VeilRisesAndFalls) {
    MatchFixture f;
    auto table = f.runScene();
    table->upMask(); // no veil yet: nothing happens
    table->_maskSprite = Sprite::create();
    table->addChild(table->_maskSprite, 140);
    table->downMask();
    f.headless.advance(0.15);
    EXPECT_AT(table->_maskSprite->getPosition(), Vec2(160, 184));
    table->upMask();
    f.headless.advance(0.2);
    // The rise is still under way after 0.2 s and over by 0.35 s, whereas the fall was complete
    // within 0.15 s.
    EXPECT_NE(table->_maskSprite->getPosition(), Vec2(160, 284));
    f.headless.advance(0.15);
    EXPECT_AT(table->_maskSprite->getPosition(), Vec2(160, 284));
}
