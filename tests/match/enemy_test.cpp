/*
 * These tests check how the computer plays, first as bare rules on ids and then as whole turns in
 * a scene driven by simulated time. The rules choose the hand card, decide on holding back, favour
 * a draw or call koikoi; with scripted draws, both the answer and the number of draws taken are
 * compared. The turn tests lay out a small table, put the phase to BetweenTurns, call turnChange
 * and advance the clock to look at the cards and phases in between.
 */
#include <gtest/gtest.h>

#include "match/round/enemy_rules.h"
#include "progress/play_options.h"
#include "turn_fixture.h"

using namespace yume;

// Cards match by month. The choice goes through the hand from the front and takes the first card
// with a match, then picks the target among the matching field cards. Without any match a card is
// discarded instead.
TEST(EnemyRules, HandCardChoiceFollowsTheHandOrderAndTheRanks) {
    yume::Log::shared().setEcho(false);
    struct Case {
        const char* what;
        match::IdList hand, field;
        bool holdBack;
        size_t index;
        // The field card to capture, or -1 when the chosen card is laid down without a match.
        int target;
    };
    const Case cases[] = {
        {"first card with a match, not the bright later", {21, 14, 31}, {22, 11, 32}, false, 0, 22},
        {"a card without a match is passed over", {41, 21}, {22, 11}, false, 1, 22},
        {"two matches: the higher rank", {81}, {82, 83}, false, 0, 83},
        {"two matches: the later on equal rank", {12}, {11, 51, 13}, false, 0, 13},
        {"two matches: the higher rank even when first", {31}, {34, 32}, false, 0, 34},
        {"nothing matches: the first lowest rank", {14, 23, 42, 51, 62}, {71, 81}, false, 2, -1},
        {"nothing matches, all brights: the first", {14, 34}, {71}, false, 0, -1},
        {"holding back: the first card without a match", {21, 41, 51}, {22, 52}, true, 1, -1},
        {"holding back, every card matches: the first captures", {21, 31}, {22, 32}, true, 0, 22},
        {"holding back, nothing matches: the first", {21, 31}, {41}, true, 0, -1},
    };
    for (const Case& c : cases) {
        // Holding back turns the search round: with {21, 41, 51} against {22, 52} the 21 could
        // capture, but 41 at index 1 is laid down. If each card in the hand matches, there is
        // nothing to hold back with and the ordinary capture is made.
        const match::EnemyPlay play = match::chooseEnemyCard(c.hand, c.field, c.holdBack);
        EXPECT_EQ(play.handIndex, c.index) << c.what;
        EXPECT_EQ(play.target, c.target) << c.what;
    }
}

// Both limits are tested from either side: four field cards and character 6 may hold back, while
// five cards or character 7 may not. Within the limits the draw decides: 0 and 2 hold back, 3 does
// not.
TEST(EnemyRules, HoldingBackOnlyForWeakOpponentsWithASmallField) {
    struct Case {
        size_t field;
        int charNo;
        std::vector<uint32_t> script;
        bool holds;
        uint64_t draws;
    };
    const Case cases[] = {
        {4, 6, {2}, true, 1}, {4, 6, {3}, false, 1}, {2, 0, {0}, true, 1},
        {5, 6, {}, false, 0}, {4, 7, {}, false, 0},
    };
    for (const Case& c : cases) {
        Random::shared().script(c.script);
        EXPECT_EQ(match::enemyHoldsBack(c.field, c.charNo, Random::shared()), c.holds)
            << c.field << " " << c.charNo;
        // The number of draws is part of the rule. When a limit already excludes holding back,
        // none may be taken, because one more would shift the values for the decisions that
        // follow.
        EXPECT_EQ(Random::shared().drawsTaken(), c.draws) << c.field << " " << c.charNo;
    }
}

// The level sets how many field cards are needed. Seven are above the limit of 6 at level 6, so
// the bonus decides without a draw; at level 5 the limit is 7, so the same seven count as a small
// field and the bonus needs a lucky draw. From level 7 a field above the limit gets a draw even
// without the bonus.
TEST(EnemyRules, FavouredDrawByLevelFieldBonusAndLuckyRound) {
    yume::Log::shared().setEcho(false);
    struct Case {
        const char* what;
        match::EnemyDrawSetup setup; // level, char, field, bonus, player lucky
        // The scripted values are judged by their remainder: 8 divides by 4 and hits at level 9, 3
        // does not, and 12 divides by 6 and hits at level 7.
        std::vector<uint32_t> script;
        bool favoured;
        uint64_t draws;
    };
    using S = match::EnemyDrawSetup;
    const Case cases[] = {
        {"big field", S{3, 0, 13, false, false}, {}, true, 0},
        {"big field, lucky player", S{9, 0, 13, true, true}, {}, false, 0},
        {"level 9: 1 in 4, hit", S{9, 0, 6, false, false}, {8}, true, 1},
        {"level 9: miss", S{9, 0, 6, false, false}, {3}, false, 1},
        {"level 8 threshold 5", S{8, 0, 5, false, false}, {}, false, 0},
        {"level 7: 1 in 6, hit", S{7, 0, 7, false, false}, {12}, true, 1},
        {"level 6 threshold 6, no draw", S{6, 0, 7, false, false}, {}, false, 0},
        {"level 6 with the bonus", S{6, 0, 7, true, false}, {}, true, 0},
        {"level 5 threshold 7", S{5, 0, 8, false, false}, {}, false, 0},
        {"small field, bonus, hit", S{5, 0, 7, true, false}, {10}, true, 1},
        {"small field, bonus, miss", S{5, 0, 7, true, false}, {11}, false, 1},
        {"small field, no bonus", S{9, 0, 5, false, false}, {}, false, 0},
        {"lucky player, bonus and hit", S{9, 0, 6, true, true}, {0}, false, 1},
    };
    for (const Case& c : cases) {
        Random::shared().script(c.script);
        EXPECT_EQ(match::enemyDrawFavoured(c.setup, Random::shared()), c.favoured) << c.what;
        // In a lucky round for the player the answer is no, yet with six cards at level 9 the draw
        // is still taken. With thirteen cards the case is settled without one.
        EXPECT_EQ(Random::shared().drawsTaken(), c.draws) << c.what;
    }
    // The favoured card is the one nearest the bottom with a match.
    EXPECT_EQ(match::favouredEnemyDrawIndex({51, 31, 22, 32, 61}, {33, 21}), 3u);
    // With no matching card the index falls back to 0, the top of the stock, which is the ordinary
    // draw. In the call above 31, 22 and 32 all match, and the last of them wins.
    EXPECT_EQ(match::favouredEnemyDrawIndex({51, 61}, {33, 21}), 0u);
}

// A draw of 4 declines and a draw of 1 calls, so one remainder in four says no. An empty hand or a
// big yaku settles the answer before any draw.
TEST(EnemyRules, KoikoiCallThreeTimesInFourUnlessTheHandIsEmptyOrABigYakuWasFormed) {
    struct Case {
        bool handEmpty, bigYaku;
        std::vector<uint32_t> script;
        bool calls;
        uint64_t draws;
    };
    const Case cases[] = {
        {false, false, {1}, true, 1}, {false, false, {4}, false, 1}, {true, false, {}, false, 0},
        {false, true, {}, false, 0},  {true, true, {}, false, 0},
    };
    for (const Case& c : cases) {
        Random::shared().script(c.script);
        EXPECT_EQ(match::enemyCallsKoikoi(c.handEmpty, c.bigYaku, Random::shared()), c.calls);
        EXPECT_EQ(Random::shared().drawsTaken(), c.draws);
    }
}

// Follows one turn through its phases. lay takes the stock, the player's hand, the computer's hand
// and the field, in that order. 21 has no match, so 31 is played on 32.
TEST(EnemyTurn, PlaysItsHandCardThenDrawsAndHandsTheMoveBack) {
    TurnFixture f;
    f.scene->roundState().charNo = 7; // never holds back
    f.scene->roundState().level = 3;
    f.lay({71, 72, 91}, {11, 41}, {21, 31, 51}, {32, 52, 61});
    f.scene->roundState().phase = match::Phase::BetweenTurns; // the player's turn is over
    // Clears what the set-up wrote, so that the log checks below speak of this turn alone.
    f.logs.clear();
    f.scene->turnChange();
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::ComputerPlayedLands);
    EXPECT_EQ(f.scene->getCurrentCard()->getCardIdNo(), 31);
    EXPECT_EQ(f.scene->getTargetCard()->getCardIdNo(), 32);
    EXPECT_EQ(f.ids(f.scene->_cardEnemyList), (std::vector<int>{21, 51}));
    // The captured 32 leaves the field as soon as the card is played, before the animation has
    // ended.
    EXPECT_EQ(f.ids(f.scene->_cardFieldList), (std::vector<int>{52, 61}));
    EXPECT_EQ(f.scene->getCurrentCard()->getLocalZOrder(), 60);

    // Capture 0.5 s later, its animation 0.5 s, then the draw of the top card: 71, no match.
    f.headless.advance(0.95);
    // The next step is due 1 s after the play. Looking at 0.95 s and again at 1.05 s brackets it
    // without depending on the exact frame.
    EXPECT_FALSE(f.logs.contains("##### nextCardEnemy"));
    f.headless.advance(0.1);
    EXPECT_TRUE(f.logs.contains("##### nextCardEnemy"));
    EXPECT_TRUE(f.logs.contains("#####  _cardFieldList->count() 2"));
    EXPECT_TRUE(f.logs.contains("##### 通常 7"));
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::ComputerDrawnLands);
    EXPECT_EQ(f.ids(f.scene->_cardEnemyGetList), (std::vector<int>{31, 32}));
    // The drawn 71 already counts as a field card while it is still moving there.
    EXPECT_EQ(f.ids(f.scene->_cardFieldList), (std::vector<int>{52, 61, 71}));

    f.headless.advance(0.9);
    EXPECT_TRUE(f.logs.contains("#### turnFinish 3"));
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerHand);
    EXPECT_EQ(f.ids(f.scene->_cardYourList), (std::vector<int>{11, 41}));
}

// Neither 41 nor 121 has a match, so 41 is laid down, and the drawn 81 then finds both 82 and 83.
// The player would be asked to choose; the computer takes 83 in the same step and no phase for a
// choice comes between.
TEST(EnemyTurn, DrawnCardWithTwoMatchesTakesTheBetterOneAtOnce) {
    TurnFixture f;
    f.scene->roundState().charNo = 7;
    f.lay({81, 72}, {11}, {41, 121}, {82, 83, 51});
    f.scene->roundState().phase = match::Phase::BetweenTurns; // the player's turn is over
    f.scene->turnChange();
    f.headless.advance(0.96); // 41 discarded; then the draw
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::ComputerDrawnLands);
    EXPECT_EQ(f.scene->getCurrentCard()->getCardIdNo(), 81);
    EXPECT_EQ(f.scene->getTargetCard()->getCardIdNo(), 83);
    // 83 has gone, and the discarded 41 stands behind the cards that were there before.
    EXPECT_EQ(f.ids(f.scene->_cardFieldList), (std::vector<int>{82, 51, 41}));
    f.headless.advance(1);
    EXPECT_EQ(f.ids(f.scene->_cardEnemyGetList), (std::vector<int>{81, 83}));
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerHand);
}

// The same table is played twice with only the lucky flag changed, so a different drawn card can
// come from nothing else.
TEST(EnemyTurn, LuckyPlayerRoundNeverFavoursTheComputerDraw) {
    for (bool lucky : {false, true}) {
        TurnFixture f;
        f.scene->roundState().charNo = 7;
        f.scene->roundState().level = 9;
        f.scene->roundState().bonusEnemy = true;
        // Thirteen field cards after the discard: favoured unless the player's round is lucky.
        f.lay({21, 31, 82}, {11}, {41}, {51, 52, 61, 62, 71, 72, 81, 91, 92, 101, 102, 111});
        f.scene->roundState().torimo = lucky ? 1 : 0;
        f.scene->roundState().phase = match::Phase::BetweenTurns; // the player's turn is over
        f.scene->turnChange();
        f.headless.advance(1.05);
        EXPECT_EQ(f.logs.contains("#####  オマケ 7"), !lucky);
        EXPECT_EQ(f.scene->getCurrentCard()->getCardIdNo(), lucky ? 21 : 82);
    }
}

// The stored game speed shortens the computer's turn, read when the scene is set up; the turn
// itself, its cards and where they go, is the same at every speed.
TEST(EnemyTurn, AFasterGameSpeedTakesLessTimeForTheSameTurn) {
    struct Case {
        progress::GameSpeed speed;
        double seconds = 0;
    } cases[] = {{progress::GameSpeed::Normal}, {progress::GameSpeed::Fast}, {progress::GameSpeed::Fastest}};
    for (Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.speed));
        TurnFixture f;
        // The speed has to be stored before the scene is run, since it is read at set-up; the
        // scene that came with the fixture is therefore replaced by a new one.
        progress::storeGameSpeed(c.speed);
        f.scene = f.runScene<TurnScene>();
        f.scene->roundState().charNo = 7; // never holds back
        f.lay({71, 72, 91}, {11, 41}, {21, 31, 51}, {32, 52, 61});
        f.scene->roundState().phase = match::Phase::BetweenTurns;
        f.scene->turnChange();
        // Small steps measure the turn to about 0.01 s, and the limit of 10 s lets a turn that
        // does not end fail the test instead of looping on.
        while (f.scene->getTurnPhase() != match::Phase::PlayerHand && c.seconds < 10) {
            f.headless.advance(0.01);
            c.seconds += 0.01;
        }
        EXPECT_EQ(f.ids(f.scene->_cardEnemyGetList), (std::vector<int>{31, 32}));
        EXPECT_EQ(f.ids(f.scene->_cardFieldList), (std::vector<int>{52, 61, 71}));
        EXPECT_EQ(f.ids(f.scene->_cardEnemyList), (std::vector<int>{21, 51}));
    }
    // Normal is the turn of the test above, a little under 2 s; fast about half, fastest a quarter.
    EXPECT_GT(cases[0].seconds, 1.8);
    EXPECT_LT(cases[0].seconds, 2.1);
    // The factor 0.6 leaves some room above a half. If the normal turn takes 1.95 s, the fast one
    // must stay below 1.17 s.
    EXPECT_LT(cases[1].seconds, cases[0].seconds * 0.6);
    EXPECT_LT(cases[2].seconds, cases[1].seconds * 0.6);
}
