/*
 * Checks the card table, which derives month, index and rank from a card id, and the Card node,
 * which shows one card and animates it. The table test works on plain ids. The Card tests load the
 * fixture's atlas, start an action and advance the simulated clock to points inside and after it,
 * reading scales, opacities and positions of the face, back, white and black sprites. Cards used
 * in animations come from a running scene, since the actions advance with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "match/round/card_table.h"
#include "match_fixture.h"

using namespace yume;

TEST(CardTable, MonthIndexAndRankOfEveryCard) {
    struct Case {
        int id, month, index, rank;
    };
    // An id is ten times the month plus the index, so 124 is month 12, index 4. The rank does not
    // follow from the index: 94 and 24 are worth 10 where 84 is worth 20, and 112 is worth 5 where
    // 122 is worth 1.
    const Case special[] = {
        {14, 1, 4, 20},  {34, 3, 4, 20}, {84, 8, 4, 20},   {114, 11, 4, 20}, {124, 12, 4, 20},
        {94, 9, 4, 10},  {83, 8, 3, 10}, {113, 11, 3, 10}, {112, 11, 2, 5},  {111, 11, 1, 1},
        {123, 12, 3, 1}, {13, 1, 3, 5},  {63, 6, 3, 5},    {24, 2, 4, 10},   {122, 12, 2, 1},
    };
    for (const Case& c : special) {
        EXPECT_EQ(match::cardMonth(c.id), c.month) << c.id;
        EXPECT_EQ(match::cardIndex(c.id), c.index) << c.id;
        EXPECT_EQ(match::cardRank(c.id), c.rank) << c.id;
    }
    // Ids are grouped in the order of allCardIds, so the lists below check that order too. The
    // groups add up to 5 + 9 + 10 + 24 = 48 cards.
    std::map<int, std::vector<int>> byRank;
    for (int id : match::allCardIds())
        byRank[match::cardRank(id)].push_back(id);
    EXPECT_EQ(byRank[20], (std::vector<int>{14, 34, 84, 114, 124}));
    EXPECT_EQ(byRank[10], (std::vector<int>{24, 44, 54, 64, 74, 83, 94, 104, 113}));
    EXPECT_EQ(byRank[5], (std::vector<int>{13, 23, 33, 43, 53, 63, 73, 93, 103, 112}));
    EXPECT_EQ(byRank[1].size(), 24u);
    // A card without a rank would open a fifth group under 0.
    EXPECT_EQ(byRank.size(), 4u);

    std::vector<int> members;
    for (int id : match::allCardIds())
        if (match::isYakuMember(id)) members.push_back(id);
    // Membership is separate from rank: 114 is worth 20 but is absent, while 94 is worth 10 and is
    // present.
    EXPECT_EQ(members, (std::vector<int>{13, 14, 23, 33, 34, 63, 64, 74, 84, 93, 94, 103, 104, 124}));

    // The bad ids cover month 0, index 0, index 5, month 13 and a negative id; a rank of 0 is the
    // answer for no such card.
    for (int bad : {0, 10, 15, 130, -14})
        EXPECT_EQ(match::cardRank(bad), 0) << bad;
}

TEST(Card, MadeFaceDownWithItsIdentity) {
    MatchFixture f;
    Ptr<Card> card = Card::gameSprite(94);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->getCardIdNo(), 94);
    EXPECT_EQ(card->getTsukiNo(), 9);
    EXPECT_EQ(card->getCardNo(), 4);
    EXPECT_EQ(card->rankPoint, 10);
    EXPECT_TRUE(card->yakuMember);
    // 999 is the owner number of a card that has not been given to a side.
    EXPECT_EQ(card->getOwnnerNo(), 999);
    EXPECT_TRUE(card->getTouch());
    EXPECT_FALSE(card->getOpened());
    EXPECT_FALSE(card->shadowDrawn);
    // The card takes the size of its back: 108x172 pixels on the 2x row.
    EXPECT_EQ(card->getContentSize(), Size(54, 86));
    EXPECT_EQ(card->getBackSprite()->getPosition(), Vec2(27, 43));
    // A side is hidden by a horizontal scale of 0, so back 1 and face 0 mean face down. The
    // turning actions work on these two values.
    EXPECT_FLOAT_EQ(card->getBackSprite()->getScaleX(), 1);
    EXPECT_FLOAT_EQ(card->getFaceSprite()->getScaleX(), 0);
    EXPECT_EQ(card->getBackSprite()->getLocalZOrder(), 10);
    EXPECT_EQ(card->getFaceSprite()->getLocalZOrder(), 10);
    // White lies above both sides and black above white, so the highlight and the veil cover
    // whichever side is showing. Both start fully transparent.
    EXPECT_EQ(card->getWhiteSprite()->getLocalZOrder(), 11);
    EXPECT_EQ(card->getBlackSprite()->getLocalZOrder(), 21);
    EXPECT_EQ(card->getWhiteSprite()->getOpacity(), 0);
    EXPECT_EQ(card->getBlackSprite()->getOpacity(), 0);

    Ptr<Card> rainMan = Card::gameSprite(114);
    ASSERT_TRUE(rainMan);
    EXPECT_FALSE(rainMan->yakuMember);
}

TEST(Card, MissingImageGivesNoCard) {
    MatchFixture f;
    EXPECT_FALSE(Card::gameSprite(15)); // no such card, so no face image
    // With the cache emptied even a valid id has no frames, and the result must be null rather
    // than a card without pictures.
    SpriteFrameCache::shared().removeAll();
    EXPECT_FALSE(Card::gameSprite(14));
}

// A deck is made from frames looked up once for all its cards: each card must still get its own
// face, and a deck made after the atlas is loaded again must draw from the new frames.
TEST(Card, DeckCardsDrawTheirOwnFramesFromTheLoadedAtlas) {
    MatchFixture f;
    auto table = f.runScene();
    // Used for both decks. A fatal check inside the lambda leaves only the lambda, not the test.
    auto expectFramesOfTheCache = [&] {
        auto& cache = SpriteFrameCache::shared();
        ASSERT_EQ(table->getCardAllList().size(), 48u);
        for (const auto& card : table->getCardAllList()) {
            const int id = card->getCardIdNo();
            char face[32];
            // Id 31 becomes card_03_1.png and id 124 becomes card_12_4.png.
            std::snprintf(face, sizeof face, "card_%02d_%d.png", id / 10, id % 10);
            SCOPED_TRACE(face);
            // Without this check a missing frame on both sides would compare as equal.
            ASSERT_TRUE(cache.getSpriteFrameByName(face));
            EXPECT_EQ(card->getFaceSprite()->getSpriteFrame(), cache.getSpriteFrameByName(face));
            EXPECT_EQ(card->getBackSprite()->getSpriteFrame(), cache.getSpriteFrameByName("cardface.png"));
            EXPECT_EQ(card->getWhiteSprite()->getSpriteFrame(), cache.getSpriteFrameByName("cardwhite.png"));
            EXPECT_EQ(card->getBlackSprite()->getSpriteFrame(), cache.getSpriteFrameByName("cardblack.png"));
        }
    };
    table->makeAllCard();
    expectFramesOfTheCache();

    // The old cards keep their old frames alive, so a stale frame could not pass for a new one.
    const CardList oldDeck = table->getCardAllList();
    // The order matters: the old deck leaves the table, the cache is emptied, the atlas is loaded
    // again, and only then is the second deck made.
    table->removeAllCard();
    SpriteFrameCache::shared().removeAll();
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("cardTexture1.plist"));
    table->makeAllCard();
    expectFramesOfTheCache();
    EXPECT_NE(table->getCardAllList()[0]->getBackSprite()->getSpriteFrame(),
              oldDeck[0]->getBackSprite()->getSpriteFrame());
}

TEST(Card, TurnsUpAndDownByHorizontalScale) {
    MatchFixture f;
    auto table = f.runScene();
    Ptr<Card> card = table->card(31);
    card->actionMekuru();
    EXPECT_FALSE(card->getTouch());
    f.headless.advance(0.05);
    // The back narrows first and the face widens after it. Half way at 0.05 s means about 0.1 s
    // for each half of the turn.
    EXPECT_NEAR(card->getBackSprite()->getScaleX(), 0.5, 0.1);
    EXPECT_FLOAT_EQ(card->getFaceSprite()->getScaleX(), 0);
    f.headless.advance(0.2);
    EXPECT_FLOAT_EQ(card->getBackSprite()->getScaleX(), 0);
    EXPECT_FLOAT_EQ(card->getFaceSprite()->getScaleX(), 1);

    card->actionFuseru();
    f.headless.advance(0.05);
    EXPECT_FALSE(card->getTouch());
    EXPECT_NEAR(card->getFaceSprite()->getScaleX(), 0.5, 0.1);
    f.headless.advance(0.2);
    // Touch is given back by the end of turning down; half way through the turn it was still off.
    EXPECT_TRUE(card->getTouch());
    EXPECT_FLOAT_EQ(card->getFaceSprite()->getScaleX(), 0);
    EXPECT_FLOAT_EQ(card->getBackSprite()->getScaleX(), 1);

    card->setUraOmote(false);
    EXPECT_FALSE(card->getBackSprite()->isVisible());
    EXPECT_TRUE(card->getFaceSprite()->isVisible());
}

TEST(Card, DealMoveWaitsForItsOrderThenTurnsUp) {
    MatchFixture f;
    auto table = f.runScene();
    Ptr<Card> card = table->card(11);
    card->setPosition(290, 319);
    // The third argument is the place in the dealing order, worth 0.05 s each, and the last one
    // asks for the card to turn up. The checks show the stages: waiting at 0.14 s, arrived but
    // still face down at 0.39 s, face up at 0.64 s.
    card->actionKubaru({100, 100}, 0.7f, 3, true);
    f.headless.advance(0.14); // order 3 starts after 0.15 s
    EXPECT_EQ(card->getPosition(), Vec2(290, 319));
    f.headless.advance(0.25);
    EXPECT_AT(card->getPosition(), Vec2(100, 100));
    EXPECT_FLOAT_EQ(card->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(card->getFaceSprite()->getScaleX(), 0);
    f.headless.advance(0.25);
    EXPECT_FLOAT_EQ(card->getFaceSprite()->getScaleX(), 1);

    card->actionMove({50, 60}, 0.6f, 15, 2);
    f.headless.advance(0.25);
    EXPECT_AT(card->getPosition(), Vec2(50, 60));
    EXPECT_FLOAT_EQ(card->getRotation(), 15);
    EXPECT_FLOAT_EQ(card->getScale(), 0.6f);
}

TEST(Card, HighlightsAndVeils) {
    MatchFixture f;
    auto table = f.runScene();
    Ptr<Card> card = table->card(21);
    card->startBlink();
    f.headless.advance(0.5);
    // The white sprite fades linearly from 0 to 200 in half a second and back in the next, so a
    // quarter second into the second round it stands at 100.
    EXPECT_NEAR(card->getWhiteSprite()->getOpacity(), 200, 4);
    f.headless.advance(0.5);
    EXPECT_NEAR(card->getWhiteSprite()->getOpacity(), 0, 4);
    f.headless.advance(0.25);
    EXPECT_NEAR(card->getWhiteSprite()->getOpacity(), 100, 8);
    // Stopped in mid-fade, the opacity must drop to 0 at once, and the extra second shows that no
    // fade is left running.
    card->stopBlink();
    EXPECT_EQ(card->getWhiteSprite()->getOpacity(), 0);
    f.headless.advance(1);
    EXPECT_EQ(card->getWhiteSprite()->getOpacity(), 0);

    card->black();
    f.headless.advance(0.35);
    EXPECT_EQ(card->getBlackSprite()->getOpacity(), 125);
    card->blackClear();
    f.headless.advance(0.35);
    EXPECT_EQ(card->getBlackSprite()->getOpacity(), 0);

    // The shake moves the face inside the card, so the resting x is noted first and must be
    // restored exactly.
    const float faceX = card->getFaceSprite()->getPositionX();
    card->actionNG();
    f.headless.advance(0.03);
    EXPECT_GT(card->getFaceSprite()->getPositionX(), faceX + 1);
    f.headless.advance(0.55);
    EXPECT_FLOAT_EQ(card->getFaceSprite()->getPositionX(), faceX);

    // The two times add up to 0.3 s: at 0.08 s the face is untouched and at 0.33 s it has gone.
    card->fadeout(0.2f, 0.1f);
    f.headless.advance(0.08);
    EXPECT_EQ(card->getFaceSprite()->getOpacity(), 255);
    f.headless.advance(0.25);
    EXPECT_EQ(card->getFaceSprite()->getOpacity(), 0);
}

TEST(Card, ShadowIsDrawnOnceAndOkPopsTheFace) {
    MatchFixture f;
    auto table = f.runScene();
    Ptr<Card> card = table->card(84);
    const size_t children = card->getChildrenCount();
    card->actionOK(true); // no "fire.plist" among the fixtures: the effect is skipped
    EXPECT_FALSE(card->getTouch());
    f.headless.advance(0.15);
    // The face peaks at 1.2 times its height at 0.15 s. The shadow is added after that moment, as
    // one more child of the card.
    EXPECT_NEAR(card->getFaceSprite()->getScaleY(), 1.2f, 0.02);
    EXPECT_FALSE(card->shadowDrawn);
    f.headless.advance(0.2);
    EXPECT_FLOAT_EQ(card->getFaceSprite()->getScaleY(), 1);
    EXPECT_TRUE(card->shadowDrawn);
    EXPECT_EQ(card->getChildrenCount(), children + 1);
    // A second call must add nothing, since shadowDrawn is already set.
    card->drawShadow();
    EXPECT_EQ(card->getChildrenCount(), children + 1);
}

TEST(Card, CelebrationCardTurnsFlashesAndLeaves) {
    MatchFixture f;
    auto table = f.runScene();
    // The local pointer keeps the card alive after it removes itself from the scene, which the
    // last check needs to read its parent.
    Ptr<Card> card = table->card(124);
    card->dispYaku();
    f.headless.advance(0.65);
    EXPECT_FLOAT_EQ(card->getFaceSprite()->getScaleX(), 1);
    // The flash comes while the card is turned up, at 0.65 s. By 1.45 s it has faded with the card
    // still in place, and by 1.65 s the card has left.
    EXPECT_GT(card->getWhiteSprite()->getOpacity(), 100);
    f.headless.advance(0.8);
    EXPECT_EQ(card->getParent(), table.get());
    EXPECT_EQ(card->getWhiteSprite()->getOpacity(), 0);
    f.headless.advance(0.2);
    EXPECT_EQ(card->getParent(), nullptr);
}
