// The round as a model: its steps on card ids, with no scene, no node and no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "engine/services/random.h"
#include "match/round/card_table.h"
#include "match/round/round.h"

using match::IdList;
using match::Resolution;
using match::Round;
using match::RoundState;

namespace {

// A round at the start of the player's turn with the lists given.
struct Table {
    yume::Random random;
    Round round{random};
    RoundState& s = round.state();

    Table(IdList stock, IdList your, IdList enemy, IdList field) {
        yume::Log::shared().setEcho(false);
        s.stock() = std::move(stock);
        s.your() = std::move(your);
        s.enemy() = std::move(enemy);
        s.field() = std::move(field);
        round.beginPlayerTurn();
    }
};

// A round of a new match, dealt from the rules' generator seeded with `seed`.
struct Dealt {
    yume::Random random;
    Round round{random};

    Dealt(uint64_t seed, int level, int renshou, match::Helps helps = {}, int heroHp = 10, int playerHp = 20) {
        random.seed(seed);
        round.state().helps = helps;
        round.startMatch(level, 101, renshou, 0);
        round.beginRound(0, 0);
        round.setPurses(heroHp, playerHp);
        round.shuffleDeck();
        round.deal();
    }
};

size_t cardsOnTable(const RoundState& s) {
    size_t n = 0;
    for (size_t i = 0; i < match::kSavedTableLists; ++i)
        n += s.lists[i].size();
    return n;
}

} // namespace

TEST(Round, AHandCardIsDiscardedCapturesOrWaitsForTheChoice) {
    struct Case {
        const char* what;
        int played;
        Resolution resolution;
        int phase, target;
        IdList field;
    };
    const Case cases[] = {
        {"no match: onto the field", 11, Resolution::Discard, 3, 0, {22, 31, 32, 11}},
        {"one match: taken at once", 21, Resolution::Capture, 3, 22, {31, 32}},
        {"two matches: the player picks", 33, Resolution::Choose, 2, 0, {22, 31, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t({51}, {11, 21, 33}, {61}, {22, 31, 32});
        const auto played = t.round.playHandCard(c.played);
        ASSERT_TRUE(played);
        EXPECT_EQ(*played, c.resolution);
        EXPECT_EQ(t.s.phase, c.phase);
        EXPECT_EQ(t.s.current, c.played);
        EXPECT_EQ(t.s.target, c.target);
        EXPECT_EQ(t.s.field(), c.field);
        EXPECT_EQ(std::ranges::count(t.s.your(), c.played), 0);
    }

    // Outside phase 1, or a card not in the hand: nothing happens.
    Table t({51}, {11}, {61}, {21});
    EXPECT_FALSE(t.round.playHandCard(12));
    t.s.phase = 4;
    EXPECT_FALSE(t.round.playHandCard(11));
    EXPECT_EQ(t.s.your(), IdList{11});
}

TEST(Round, TheChosenFieldCardMustMatchAndThePhaseMovesOn) {
    for (int from : {2, 5}) {
        Table t({51}, {33}, {61}, {31, 21, 32});
        t.s.phase = from;
        t.s.current = 33;
        EXPECT_FALSE(t.round.takeFieldCard(21)); // another month
        EXPECT_FALSE(t.round.takeFieldCard(34)); // not on the field
        EXPECT_EQ(t.s.phase, from);
        EXPECT_TRUE(t.round.takeFieldCard(32));
        EXPECT_EQ(t.s.phase, from == 2 ? 3 : 4);
        EXPECT_EQ(t.s.target, 32);
        EXPECT_EQ(t.s.field(), (IdList{31, 21}));
    }
}

TEST(Round, WhatFollowsAMoveByPhase) {
    struct Case {
        int phase;
        match::FollowUp next;
        int phaseAfter;
    };
    const Case cases[] = {
        {3, match::FollowUp::PlayerDraw, 4}, {4, match::FollowUp::TurnEnd, 4},  {11, match::FollowUp::ComputerDraw, 11},
        {12, match::FollowUp::TurnEnd, 12},  {0, match::FollowUp::TurnEnd, 0},
    };
    for (const Case& c : cases) {
        Table t({}, {}, {}, {});
        t.s.phase = c.phase;
        EXPECT_EQ(t.round.followUp(), c.next) << c.phase;
        EXPECT_EQ(t.s.phase, c.phaseAfter) << c.phase;
    }
}

TEST(Round, ACaptureFillsTheMoversPilesAndCard123MovesTheLuckyFlag) {
    struct Case {
        const char* what;
        int phase, charNo, torimo;
        std::vector<uint32_t> draws;
        int torimoAfter;
        uint64_t drawsTaken;
    };
    const Case cases[] = {
        {"the player, a lucky draw that hits", 3, 9, 0, {0}, 1, 1},
        {"the player, a draw that misses", 3, 9, 0, {1}, 0, 1},
        {"the player against an opponent without the draw", 3, 5, 1, {}, 1, 0},
        {"the computer clears the flag", 11, 9, 1, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t({51}, {}, {}, {});
        t.s.phase = c.phase;
        t.s.charNo = c.charNo;
        t.s.torimo = c.torimo;
        t.s.current = 123;
        t.s.target = 124;
        t.random.script(c.draws);
        const match::Capture capture = t.round.capture();
        EXPECT_TRUE(capture.storeLucky);
        EXPECT_EQ(t.s.torimo, c.torimoAfter);
        EXPECT_EQ(t.random.drawsTaken(), c.drawsTaken);
        const bool player = c.phase <= match::kLastPlayerPhase;
        EXPECT_EQ(player ? t.s.yourGet() : t.s.enemyGet(), (IdList{123, 124}));
        EXPECT_EQ(t.s.pile(player, 1), IdList{123});
        EXPECT_EQ(t.s.pile(player, 20), IdList{124});
        EXPECT_TRUE((player ? t.s.enemyGet() : t.s.yourGet()).empty());
    }
}

TEST(Round, TheKoikoiDecisionAndTheCallsBonuses) {
    {
        Table t({}, {}, {11}, {});
        t.s.phase = 4;
        EXPECT_EQ(t.round.decide(), match::Decision::Stop); // the player's last card
        t.s.your() = {21};
        EXPECT_EQ(t.round.decide(), match::Decision::AskPlayer);
        EXPECT_EQ(t.random.drawsTaken(), 0u);
        // The player's call: R(5) = 0 gives the player's bonus and takes the computer's.
        t.s.bonusEnemy = true;
        t.random.script({0});
        EXPECT_TRUE(t.round.callKoikoi());
        EXPECT_TRUE(t.s.bonusPlayer);
        EXPECT_FALSE(t.s.bonusEnemy);
        EXPECT_FALSE(t.round.callKoikoi()); // a call already in force
        EXPECT_EQ(t.s.tally.koikoiPlayer, 2);
        EXPECT_TRUE(t.round.stop());
        EXPECT_EQ(t.s.roundResult, 1);
    }
    {
        Table t({}, {}, {11}, {});
        t.s.phase = 12;
        t.random.script({1, 4});
        EXPECT_EQ(t.round.decide(), match::Decision::Koikoi); // R(4) = 1
        EXPECT_EQ(t.round.decide(), match::Decision::Stop);   // R(4) = 0
        t.s.bigYaku = true;
        EXPECT_EQ(t.round.decide(), match::Decision::Stop);
        EXPECT_EQ(t.random.drawsTaken(), 2u);
        EXPECT_FALSE(t.round.stop());
        EXPECT_EQ(t.s.roundResult, 2);
    }
}

TEST(Round, AResumedRoundGoesToTheSideWhoseTurnItWas) {
    Table t({}, {}, {}, {});
    match::RoundLists lists;
    lists[match::kSavedYourHand] = {11, 12};
    lists[match::kSavedEnemyHand] = {21, 22};
    t.round.restore(lists);
    EXPECT_EQ(t.s.phase, 10); // the change of turn then gives the player the move
    EXPECT_TRUE(t.round.changeTurn());
    EXPECT_EQ(t.s.phase, 1);
    lists[match::kSavedYourHand] = {11};
    t.round.restore(lists);
    EXPECT_EQ(t.s.phase, 0);
    EXPECT_FALSE(t.round.changeTurn());
}

// Whole rounds on the model alone, each side taking its first choice: every card stays on the
// table exactly once, the sides alternate, and nothing is drawn from the platform's generator.
TEST(Round, WholeRoundsKeepEveryCardAndDrawOnlyFromTheRulesGenerator) {
    yume::Log::shared().setEcho(false);
    yume::Random::shared().seed(1);
    std::set<int> results;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        Dealt dealt(seed, 1 + static_cast<int>(seed % 9), 0);
        Round& round = dealt.round;
        RoundState& s = round.state();
        ASSERT_EQ(cardsOnTable(s), 48u);
        ASSERT_EQ(s.stock().size(), 24u);
        int result = -1;
        for (bool player = (round.beginPlayerTurn(), true); result < 0; player = round.changeTurn()) {
            auto resolve = [&](Resolution r) {
                if (r == Resolution::Choose) {
                    ASSERT_TRUE(round.takeFieldCard(round.matchesOf(s.current).front()));
                    r = Resolution::Capture;
                }
                if (r == Resolution::Capture) round.capture();
            };
            if (player) {
                EXPECT_EQ(s.phase, 1);
                const auto played = round.playHandCard(s.your().front());
                ASSERT_TRUE(played);
                resolve(*played);
                ASSERT_EQ(round.followUp(), match::FollowUp::PlayerDraw);
                const auto draw = round.drawForPlayer();
                ASSERT_TRUE(draw);
                resolve(draw->resolution);
            } else {
                const auto played = round.computerPlay();
                ASSERT_TRUE(played);
                EXPECT_EQ(s.phase, 11);
                resolve(*played);
                ASSERT_EQ(round.followUp(), match::FollowUp::ComputerDraw);
                const auto draw = round.drawForComputer();
                ASSERT_TRUE(draw);
                resolve(draw->resolution);
            }
            EXPECT_EQ(round.followUp(), match::FollowUp::TurnEnd);
            ASSERT_EQ(cardsOnTable(s), 48u);
            size_t piled = 0;
            for (size_t i = match::kSavedYour1; i < match::kSavedNowGet; ++i)
                piled += s.lists[i].size();
            EXPECT_EQ(s.yourGet().size() + s.enemyGet().size(), piled);
            switch (round.finishTurn()) {
            case match::TurnEnd::NextTurn:
                break;
            case match::TurnEnd::Drawn:
                result = 0;
                EXPECT_EQ(s.stock().size(), 8u);
                EXPECT_TRUE(s.your().empty());
                break;
            case match::TurnEnd::Announce:
                if (round.decide() == match::Decision::Koikoi) {
                    round.callKoikoi();
                } else {
                    round.stop();
                    result = s.roundResult;
                }
                break;
            }
        }
        results.insert(result);
    }
    EXPECT_EQ(results, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(yume::Random::shared().drawsTaken(), 0u);
}

// Each help of either side is decided at one place and can be switched off there.
TEST(Round, EachHelpCanBeSwitchedOff) {
    yume::Log::shared().setEcho(false);
    {
        // A level-1 deal hands the player two brights; without the rigged deal it does not.
        for (bool rigged : {true, false}) {
            match::Helps helps;
            helps.riggedDeal = rigged;
            const Dealt dealt(4, 1, 1, helps);
            EXPECT_EQ(dealt.round.state().deal.brights, rigged ? 2 : 0);
        }
    }
    {
        // Nine field cards always favour the player's draw; without the favoured draws never.
        for (bool favoured : {true, false}) {
            Table t({51, 61, 71}, {}, {}, {72, 11, 12, 21, 22, 31, 32, 41, 42});
            t.s.helps.favouredDraws = favoured;
            t.s.phase = 4;
            const auto draw = t.round.drawForPlayer();
            ASSERT_TRUE(draw);
            EXPECT_EQ(draw->favoured, favoured);
            EXPECT_EQ(draw->card, favoured ? 71 : 51);
        }
    }
    {
        // The lucky draw that hits leaves the flag alone without the lucky draw.
        Table t({}, {}, {}, {});
        t.s.helps.luckyDraw = false;
        t.s.phase = 3;
        t.s.charNo = 9;
        t.s.current = 123;
        t.s.target = 121;
        t.random.script({0});
        t.round.capture();
        EXPECT_EQ(t.s.torimo, 0);
    }
    {
        // The computer's call against a strong opponent: R(8) = 0 gives its bonus, unless it is off.
        for (bool bonus : {true, false}) {
            Table t({}, {}, {11}, {});
            t.s.helps.computerKoikoiBonus = bonus;
            t.s.phase = 12;
            t.s.charNo = 25;
            t.random.script({0});
            t.round.callKoikoi();
            EXPECT_EQ(t.s.bonusEnemy, bonus);
        }
    }
    {
        // Behind in mon at level 7 the computer plays catch-up, unless it is off.
        for (bool catchUp : {true, false}) {
            match::Helps helps;
            helps.catchUp = catchUp;
            const Dealt dealt(4, 7, 1, helps, 10, 20);
            EXPECT_EQ(dealt.round.state().catchUp, catchUp);
            EXPECT_EQ(dealt.round.state().deal.penalty, catchUp ? 1 : 0);
        }
    }
}

// The round is its state and its generator: the same seed deals the same round, another seed
// another one.
TEST(Round, TheSameSeedDealsTheSameRound) {
    yume::Log::shared().setEcho(false);
    EXPECT_EQ(Dealt(7, 5, 0).round.state(), Dealt(7, 5, 0).round.state());
    EXPECT_NE(Dealt(7, 5, 0).round.state(), Dealt(8, 5, 0).round.state());
}
