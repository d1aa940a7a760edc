// Reading the captured piles: a tap on a side's pile row lays its captured cards out, face up in
// rows of eight, until the next tap; the round goes on beneath.
#include <gtest/gtest.h>

#include "turn_fixture.h"

using namespace yume;

TEST(PileView, ATapOnAPileRowLaysItOutUntilTheNextTap) {
    TurnFixture f;
    f.captured(true, {11, 64, 12, 102, 74, 13});
    f.lay({51, 52}, {21, 31}, {61, 62}, {41});
    const float W = 320, H = 568;
    f.headless.tap({W / 2, 0.35f * H + 20});
    PileView* view = f.scene->getPileView();
    ASSERT_NE(view, nullptr);
    // たね before かす (brights would come first), each in the order taken; the first row
    // centred, 38 points apart.
    struct Row {
        int id;
        float x, y;
    } rows[] = {
        {64, 27, 0.78f * H}, {74, 65, 0.78f * H}, {11, 103, 0.78f * H},
        {12, 141, 0.78f * H}, {102, 179, 0.78f * H}, {13, 217, 0.78f * H},
    };
    ASSERT_EQ(view->shownIds().size(), 6u);
    f.headless.advance(0.5); // the cards turned face up
    size_t i = 0;
    for (const auto& child : view->getChildren()) {
        auto* card = dynamic_cast<Card*>(child.get());
        if (!card) continue;
        ASSERT_LT(i, 6u);
        EXPECT_EQ(card->getCardIdNo(), rows[i].id);
        EXPECT_FLOAT_EQ(card->getPositionX(), rows[i].x);
        EXPECT_FLOAT_EQ(card->getPositionY(), rows[i].y);
        EXPECT_FLOAT_EQ(card->getScale(), 0.6f);
        EXPECT_TRUE(card->isVisible());
        EXPECT_TRUE(card->getFaceSprite()->isVisible());
        EXPECT_FLOAT_EQ(card->getFaceSprite()->getScaleX(), 1); // face up
        ++i;
    }
    EXPECT_EQ(i, 6u);
    EXPECT_EQ(view->getTitle()->getString(), "あなたの取り札");
    // A ninth card starts the second row.
    EXPECT_FLOAT_EQ(PileView::cardPoint(8, W, H).y, 0.78f * H - 56);

    // The next tap only closes it: the hand card under it is not played.
    f.touchHand(21);
    EXPECT_EQ(f.scene->getPileView(), nullptr);
    EXPECT_EQ(f.scene->_cardYourList.size(), 2u);
    f.touchHand(21);
    EXPECT_EQ(f.scene->_cardYourList.size(), 1u);
}

TEST(PileView, TheRoundGoesOnBeneathAndAnEmptyRowOpensNothing) {
    TurnFixture f;
    f.lay({51, 52}, {21, 31}, {61, 62}, {22});
    f.headless.tap({160, 0.8f * 568}); // the computer has captured nothing
    EXPECT_EQ(f.scene->getPileView(), nullptr);
    f.touchHand(21);
    f.headless.tap({160, 0.35f * 568}); // the capture in flight, then the draw, go on
    ASSERT_NE(f.scene->getPileView(), nullptr);
    f.headless.advance(2);
    EXPECT_TRUE(f.logs.contains("#### turnFinish 1"));
    EXPECT_NE(f.scene->getPileView(), nullptr);
}
