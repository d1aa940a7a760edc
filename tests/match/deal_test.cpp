/*
 * These tests check the deal of a 48-card round in two ways: through the table scene, where stored
 * progress keys set up the round and the resulting card lists are counted, and directly on lists
 * of ids, where scripted draws fix the random choices. An id is ten times the month plus the
 * card's place in it, so 34 is the fourth March card. Scripted values are used up in the order the
 * rules draw, so a draw added, dropped or moved shifts the ones after it and breaks the
 * expectations. The random generator is shared, so the scripted loops load it again before each
 * deal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "match/round/card_table.h"
#include "match/round/deal.h"
#include "match/round_log.h"
#include "match/round/rules_random.h"
#include "match_fixture.h"
#include "progress/keys.h"

using namespace yume;
using match::IdList;
namespace keys = progress::keys;

namespace {

// Works on bare ids, since the month can be read from the id itself: {11, 12, 21} holds two cards
// of month 1 and none of month 3.
int countMonth(const IdList& ids, int month) {
    return static_cast<int>(
        std::ranges::count_if(ids, [month](int id) { return match::cardMonth(id) == month; }));
}
// Gives the size of the largest month group, the figure that the limit of two cards per month is
// checked against. {11, 12, 13, 21} gives 3, and an empty list gives 0.
int maxMonthCount(const IdList& ids) {
    int most = 0;
    for (int m = 1; m <= 12; ++m)
        most = std::max(most, countMonth(ids, m));
    return most;
}
// A bright is recognised by its rank of 20, so the count follows the card table and not a list of
// ids kept here.
int brights(const IdList& ids) {
    return static_cast<int>(std::ranges::count_if(ids, [](int id) { return match::cardRank(id) == 20; }));
}
bool holds(const IdList& ids, int id) {
    return std::ranges::find(ids, id) != ids.end();
}

// The stock in card order: the brights met first from the top are 14, 34, 84, 114, 124.
IdList orderedStock() {
    return IdList(match::allCardIds().begin(), match::allCardIds().end());
}

} // namespace

// Random but repeatable deals: 9 levels times 30 seeds give 270 tables. The expectations are
// shapes that must hold whatever was drawn, while exact hands are left to the scripted tests.
TEST(Deal, EveryLevelDealsAFairlyShapedTableOverManySeeds) {
    MatchFixture f;
    for (int level = 1; level <= 9; ++level) {
        for (int seed = 0; seed < 30; ++seed) {
            // The keys are written before the scene is run and initGame is called, because the
            // round is set up from them. All five are written on each pass, so no value from the
            // previous deal leaks into the next. The different divisors of seed mix the
            // conditions: seed 0 combines no streak, character 3, low HP and the stored lucky
            // flag, while seed 1 has none of these.
            progress::set(keys::kEnemyLevel, level);
            progress::set(keys::kMissionRenshou, seed % 3);  // streaks of 0 draw the extra R(10)
            progress::set(keys::kCharNo, seed % 2 ? 25 : 3); // sets first, or the lucky counter
            progress::set(keys::kHeroHp, seed % 4 ? 30 : 5); // sometimes behind: catch-up from 7
            progress::set(keys::kTorimoFlg, seed % 5 == 0);
            // Level and seed together give a distinct number, 9029 for level 9 and seed 29, so a
            // failing pair named in the trace can be dealt again alone.
            match::seedRulesRandom(1000 * level + seed);
            auto table = f.runScene();
            table->initGame();
            table->makeAllCard();
            table->dispHp();
            table->distribute();

            const IdList your = idsOf(table->getCardYourList()), enemy = idsOf(table->getCardEnemyList());
            const IdList field = idsOf(table->getCardFieldList()), stock = idsOf(table->getCardAllList());
            SCOPED_TRACE(testing::Message() << "level " << level << " seed " << seed);
            ASSERT_EQ(your.size(), 8u);
            ASSERT_EQ(enemy.size(), 8u);
            ASSERT_EQ(field.size(), 8u);
            ASSERT_EQ(stock.size(), 24u);
            // The sizes above add up to 48, so 48 distinct ids here mean that no card was dealt
            // twice and none was lost.
            std::set<int> all(your.begin(), your.end());
            all.insert(enemy.begin(), enemy.end());
            all.insert(field.begin(), field.end());
            all.insert(stock.begin(), stock.end());
            EXPECT_EQ(all.size(), 48u);
            // Two cards of one month are allowed on the field and in the player's hand, a third is
            // not. The computer's hand is not held to this, since a given set or a plain deal can
            // leave it with more: a scripted case below deals it 31 to 34.
            EXPECT_LE(maxMonthCount(field), 2);
            EXPECT_LE(maxMonthCount(your), 2);
            // The lowest three levels help the player with two brights; ordinary dealing may add
            // others, hence at least.
            if (level <= 3) {
                EXPECT_GE(brights(your), 2);
            }
        }
    }
}

// Starts from a stock in card order, so a hand depends on nothing but the scripted draws and the
// set-up values. Each row names the branch it reaches.
TEST(Deal, ScriptedDrawsReachEachHandicapAndSet) {
    MatchFixture f;
    struct Case {
        const char* what;
        int level, charNo, renshou;
        bool lucky;
        // The catch-up applies from level 7 when heroHp is below playerHp: 19 against 20 at level
        // 7 sets it, 21 against 20 at level 8 does not, and 1 against 20 at level 6 does not
        // either.
        int heroHp, playerHp;
        std::vector<uint32_t> draws;
        // brights is the number promised to the player and penalty the computer's handicap.
        // setKind is 0 for no set, otherwise one more than the R(9) draw that chose it: a draw of
        // 2 gives 3, the blue ribbons.
        int brights, penalty, setKind;
        // Besides being reported, catching up raises the handicap by one: with R(7)=2 at level 9
        // it goes from four brights to five, and at level 7, where R(7) is not drawn, from none to
        // one.
        bool catchUp;
        IdList enemyHolds;
    };
    // Draws in order: R(7) from level 9, R(10) without a streak, R(9) for a handicap of 1,
    // s below level 7, then the ordering draw.
    const Case cases[] = {
        {"R(7)=0: two brights", 9, 5, 1, false, 30, 20, {0, 1}, 0, 2, 0, false, {14, 34}},
        {"R(7)=1: three brights", 9, 5, 1, false, 30, 20, {1, 1}, 0, 3, 0, false, {14, 34, 84}},
        {"R(7)=2: four brights", 9, 5, 1, false, 30, 20, {2, 1}, 0, 4, 0, false, {14, 34, 84, 114}},
        {"R(7)=2 and behind: five", 9, 5, 1, false, 10, 20, {2, 1}, 0, 5, 0, true, {14, 34, 84, 114, 124}},
        {"R(7)=6, R(9)=0: boar deer butterflies",
         9,
         5,
         1,
         false,
         30,
         20,
         {6, 0, 1},
         0,
         1,
         1,
         false,
         {64, 74, 104}},
        {"R(9)=1: poem ribbons", 9, 5, 1, false, 30, 20, {3, 1, 1}, 0, 1, 2, false, {13, 23, 33}},
        {"R(9)=2: blue ribbons", 9, 5, 1, false, 30, 20, {4, 2, 1}, 0, 1, 3, false, {63, 93, 103}},
        {"R(9)=8: one bright", 9, 5, 1, false, 30, 20, {5, 8, 1}, 0, 1, 0, false, {14}},
        {"level 7 behind: catch-up handicap", 7, 5, 1, false, 19, 20, {0, 1}, 0, 1, 1, true, {64, 74, 104}},
        {"level 8 ahead: nothing special", 8, 5, 1, false, 21, 20, {1}, 0, 0, 0, false, {}},
        {"level 6 keeps the set-up flag", 6, 5, 1, false, 1, 20, {1, 1}, 0, 0, 0, false, {}},
        {"level 4: one bright", 4, 5, 1, false, 30, 20, {1, 1}, 1, 0, 0, false, {}},
        {"level 2: two brights", 2, 5, 1, false, 30, 20, {1, 1}, 2, 0, 0, false, {}},
        {"no streak, R(10)=0: two brights", 6, 5, 0, false, 30, 20, {0, 1, 1}, 2, 0, 0, false, {}},
        {"no streak, R(10)=3: none", 6, 5, 0, false, 30, 20, {3, 1, 1}, 0, 0, 0, false, {}},
        {"lucky at level 9 beats the handicap", 9, 5, 0, true, 30, 20, {0, 7, 1}, 2, 2, 0, false, {}},
        {"a streak ignores the lucky flag", 8, 5, 1, true, 30, 20, {1}, 0, 0, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh stock for each case, because the deal takes cards out of it.
        match::DealTable t{orderedStock(), {}, {}, {}};
        // The script must be loaded just before the deal so that its first value meets the deal's
        // first draw.
        Random::shared().script(c.draws);
        const match::DealResult r =
            match::deal(t, {c.level, c.charNo, c.renshou, c.lucky, c.heroHp, c.playerHp, false}, Random::shared());
        EXPECT_EQ(r.brights, c.brights);
        EXPECT_EQ(r.penalty, c.penalty);
        EXPECT_EQ(r.setKind, c.setKind);
        EXPECT_EQ(r.catchUp, c.catchUp);
        // Membership is enough here; the place of these cards in the hand is checked by the tests
        // on order.
        for (int id : c.enemyHolds) {
            EXPECT_TRUE(holds(t.enemy, id)) << id;
        }
        if (c.brights == 0 && c.penalty == 0) { // plain deal: the eight cards after the player's
            // The player has taken 11 to 14 and 21 to 24 from the top, so the computer gets the
            // March and April cards. They are compared as a set because the ordering draw may have
            // rearranged the hand.
            EXPECT_EQ(std::set<int>(t.enemy.begin(), t.enemy.end()),
                      (std::set<int>{31, 32, 33, 34, 41, 42, 43, 44}));
        }
        // The player's brights win over the handicap. In the lucky case at level 9, R(7)=0 still
        // reports a penalty of 2, but R(10)=7 with the lucky flag gives 14 and 34 to the player,
        // whose other six cards are 11, 12, 13, 21, 22 and 23. The computer's next eight then
        // contain no bright.
        if (c.brights > 0) {
            EXPECT_GE(brights(t.your), c.brights);
            if (c.penalty > 0) { // the handicap is not dealt
                EXPECT_EQ(brights(t.enemy), 0);
            }
        }
        // From 2 upwards the handicap is paid in brights, one per point, and there are five in the
        // pack. A handicap of 1 is left out because it may be a set of three cards instead.
        if (c.brights == 0 && c.penalty >= 2) {
            EXPECT_EQ(brights(t.enemy), std::min(c.penalty, 5));
        }
        // Whatever was given in advance must have left the stock, or the four lists would hold
        // more than 48 cards together.
        EXPECT_EQ(t.your.size() + t.enemy.size() + t.field.size() + t.stock.size(), 48u);
    }
}

// A given set is taken from the stock in the order the stock holds it, and the computer's hand
// keeps that order when nothing reorders it.
TEST(Deal, GivenSetCardsComeInStockOrder) {
    MatchFixture f;
    struct Case {
        const char* what;
        uint32_t setDraw; // R(9): 0 boar-deer-butterflies, 1 poem ribbons, 2 blue ribbons
        IdList stockFront;
    };
    const Case cases[] = {
        {"boar deer butterflies reversed", 0, {104, 74, 64}},
        {"poem ribbons mixed", 1, {33, 13, 23}},
        {"blue ribbons reversed", 2, {103, 93, 63}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The three set cards go on top in the tested order and the other 45 follow without them,
        // so the stock still holds 48 different cards.
        IdList stock = c.stockFront;
        for (int id : orderedStock())
            if (!holds(c.stockFront, id)) stock.push_back(id);
        match::DealTable t{stock, {}, {}, {}};
        // Level 9, R(7) = 3: a handicap of one; R(9) picks the set; r = 1 keeps the dealt order
        // for a character below 15.
        Random::shared().script({3, c.setDraw, 1});
        match::deal(t, {9, 5, 1, false, 30, 20, false}, Random::shared());
        // Stops the case here if the hand is too short, since the range of three below would run
        // past its end.
        ASSERT_GE(t.enemy.size(), 3u);
        EXPECT_EQ(IdList(t.enemy.begin(), t.enemy.begin() + 3), c.stockFront);
    }
}

// Covers the three ways the computer's hand can be arranged. Characters above 19 put the set
// first, character 15 does so when r is a multiple of 5, and otherwise a draw s of 0 at the lower
// levels, or level 7 without a draw of s, puts the yaku members first.
TEST(Deal, ComputerHandOrderFollowsCharacterAndLevel) {
    MatchFixture f;
    struct Case {
        const char* what;
        int level, charNo;
        // Bracketed draws are taken only under some conditions, so a script's length varies. {5,
        // 2, 10} at level 9 is a handicap of one, the blue ribbons, then r = 10; {1} at level 7 is
        // r alone. For character 14 an r of 5 does not bring the set first, although it is a
        // multiple of 5.
        std::vector<uint32_t> draws; // [R(7)] [R(9)] [s] r
        match::HandOrder order;
        IdList first; // the cards that must open the hand, in any order
    };
    const Case cases[] = {
        {"C > 19, K = 0: brights and sake cup first", 9, 20, {0, 7}, match::HandOrder::SetFirst, {14, 34}},
        {"C > 19, K = 1", 9, 22, {3, 0, 7}, match::HandOrder::SetFirst, {64, 74, 104}},
        {"C = 15, r % 5 = 0: set first", 9, 15, {5, 2, 10}, match::HandOrder::SetFirst, {63, 93, 103}},
        {"C = 15, r % 5 = 1, level 7: yaku members", 7, 15, {1}, match::HandOrder::YakuMembersFirst, {}},
        {"C = 14, level 1, s = 0: yaku members", 1, 14, {0, 5}, match::HandOrder::YakuMembersFirst, {}},
        {"level 1, s = 3: as dealt", 1, 14, {3, 5}, match::HandOrder::Dealt, {}},
        {"level 4, s = R(5) = 4: as dealt", 4, 2, {4, 0}, match::HandOrder::Dealt, {}},
        {"level 6, s = R(3) = 0: yaku members", 6, 2, {0, 0}, match::HandOrder::YakuMembersFirst, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        match::DealTable t{orderedStock(), {}, {}, {}};
        Random::shared().script(c.draws);
        const match::DealResult r = match::deal(t, {c.level, c.charNo, 1, false, 30, 20, false}, Random::shared());
        EXPECT_EQ(r.order, c.order);
        // Looks at as many opening places as there are wanted cards and asks that each holds one
        // of them, leaving their order among themselves free.
        for (size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_TRUE(holds(c.first, t.enemy[i])) << t.enemy[i];
        }
        // Tells which cards belong to the front group under the order being tested. For SetFirst
        // the group depends on the set the deal reported, so the result r is captured together
        // with the case.
        auto isFirst = [&](int id) {
            if (c.order == match::HandOrder::YakuMembersFirst) return match::isYakuMember(id);
            const IdList& set = match::setKindCards(r.setKind);
            return std::ranges::find(set, id) != set.end();
        };
        if (c.order != match::HandOrder::Dealt) {
            // Partitioned means that no card of the front group comes after one outside it. Extra
            // members dealt by chance must therefore have moved forward too, and a hand without
            // members passes as well.
            EXPECT_TRUE(std::ranges::is_partitioned(t.enemy, isFirst));
        }
    }
    // Dealt in stock order: level 1 gives the player 14, 34 and the next six, the computer the eight after.
    match::DealTable t{orderedStock(), {}, {}, {}};
    Random::shared().script({3, 5});
    match::deal(t, {1, 14, 1, false, 30, 20, false}, Random::shared());
    EXPECT_EQ(t.enemy, (IdList{24, 31, 32, 33, 41, 42, 43, 44}));
}

TEST(Deal, ThreeOfAMonthWalkSkipsTheCardAfterAnExchange) {
    using match::DealNote;
    // Keeps the notes of one kind and returns their months in the order of the exchanges, so a
    // test can see how often and in which pass a month was hit.
    auto exchanges = [](const match::DealNotes& notes, DealNote::Kind kind) {
        std::vector<int> months;
        for (const DealNote& note : notes)
            if (note.kind == kind) months.push_back(note.value);
        return months;
    };
    // Month 1 four times: 11 goes, 12 slides into its place and is passed over, 13 goes.
    IdList field{11, 12, 21, 13, 14, 31, 32, 41};
    IdList stock{51, 52, 61, 62};
    Random::shared().seed(1);
    match::DealNotes notes;
    match::check3Cards(field, stock, Random::shared(), notes);
    // Replacements come from the top of the stock, 51 then 52, and join the end of the field,
    // while the kept cards close up in their old order.
    EXPECT_EQ(field, (IdList{12, 21, 14, 31, 32, 41, 51, 52}));
    // The cards sent away return to the stock; their place in it is not part of the rule checked
    // here, hence the sets.
    EXPECT_EQ(std::set<int>(stock.begin(), stock.end()), (std::set<int>{61, 62, 11, 13}));
    EXPECT_EQ(exchanges(notes, DealNote::Kind::FieldExchange), (std::vector<int>{1, 1}));

    // Counts are taken per pass: the stock brings a third February card, a second pass sends it back.
    notes.clear();
    field = {11, 12, 13, 21, 22, 31, 41, 51};
    stock = {23, 61, 71, 72, 73};
    // First pass: 11 leaves and 23 comes in, 12 is passed over, and 13 leaves for 61 although only
    // two January cards were left, because the count of three was taken at the start. February now
    // has 21, 22 and 23, so the second pass swaps 21 for 71, passes over 22 and swaps 23 for 72.
    match::check3Cards(field, stock, Random::shared(), notes);
    EXPECT_LE(maxMonthCount(field), 2);
    EXPECT_EQ(field.size(), 8u);
    EXPECT_EQ(stock.size(), 5u);
    EXPECT_EQ(field, (IdList{12, 22, 31, 41, 51, 61, 71, 72}));
    EXPECT_EQ(exchanges(notes, DealNote::Kind::FieldExchange), (std::vector<int>{1, 1, 2, 2}));

    // In the hand a bright is walked over and stays.
    notes.clear();
    IdList hand{14, 11, 12, 13, 21, 31, 41, 51};
    stock = {61, 62, 71, 72};
    match::check3CardsTefuda(hand, stock, Random::shared(), notes);
    // 14 counts towards the four January cards but cannot be exchanged. The walk then goes on as
    // on the field: 11 leaves, 12 is passed over, 13 leaves.
    EXPECT_EQ(hand, (IdList{14, 12, 21, 31, 41, 51, 61, 62}));
    EXPECT_EQ(exchanges(notes, DealNote::Kind::HandExchange), (std::vector<int>{1, 1}));

    // The log words them as the deal made them.
    LogCapture log;
    // A result filled with nothing but the two hand notes is enough for logDeal, so the expected
    // count of 2 is one line per exchange of month 1.
    match::DealResult dealt;
    dealt.notes = notes;
    match::logDeal(dealt);
    EXPECT_EQ(log.count("### check3CardsTefuda delete 1"), 2);
}

// Three January cards break the limit, but there is nothing to exchange them for. The check has to
// give up, leave the field as it was and report this once with a Stuck note; repeating passes
// until the limit holds would not end.
TEST(Deal, AnEmptyStockEndsTheChecksInsteadOfHanging) {
    IdList field{11, 12, 13};
    IdList stock;
    match::DealNotes notes;
    match::check3Cards(field, stock, Random::shared(), notes);
    EXPECT_EQ(field, (IdList{11, 12, 13}));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].kind, match::DealNote::Kind::Stuck);
}

TEST(Deal, ListRulesOnIds) {
    // Given all of the hand's ids with the wanted ones first, the hand ends up in that order.
    IdList hand{11, 12, 13, 14};
    // Moving the listed ids to the end one after another gives the listed order: after 14 and 12
    // the hand is 11, 13, 14, 12, after 11 it is 13, 14, 12, 11, and after 13 it is 14, 12, 11,
    // 13.
    match::moveToEnd(hand, {14, 12, 11, 13});
    EXPECT_EQ(hand, (IdList{14, 12, 11, 13}));

    // A reshuffle moves the very cards it was given: two of one id stay two cards, in a short
    // list and in one longer than a round's.
    for (IdList given : {IdList{31, 31, 32}, IdList(80, 11)}) {
        // 1000 is the id of no card, so a shuffle that rebuilt the list from the known cards would
        // lose it. The loop variable is a copy, which is why it may be changed and sorted.
        given.back() = 1000;
        IdList shuffled = given;
        match::shuffleList(shuffled, match::kStockShuffles, Random::shared());
        std::ranges::sort(given);
        std::ranges::sort(shuffled);
        EXPECT_EQ(shuffled, given);
    }

    IdList stock = orderedStock();
    // 99 is not in the stock and is passed over without effect, so 48 cards become 46.
    match::removeFirstOfEach(stock, {21, 22, 99});
    EXPECT_EQ(stock.size(), 46u);
    EXPECT_FALSE(holds(stock, 21));
}

TEST(Deal, SceneMakesTheRoundsCardsAndRemovesThemAll) {
    MatchFixture f;
    auto table = f.runScene();
    table->initGame();
    table->makeAllCard();
    ASSERT_EQ(table->getCardAllList().size(), 48u);
    // The card nodes and the ids in the round state describe the same stock, and in the same
    // order; later steps rely on the two agreeing.
    EXPECT_EQ(idsOf(table->getCardAllList()), table->state().stock());
    for (const auto& card : table->getCardAllList()) {
        // The tag is the id shifted by 3000, so card 11 is found under 3011.
        EXPECT_EQ(card->getTag(), card->getCardIdNo() + 3000);
        EXPECT_EQ(card->getLocalZOrder(), 4);
        EXPECT_EQ(card->getPosition(), Vec2(290, 319));
    }

    // Every card of the round leaves the table.
    table->removeAllCard();
    EXPECT_TRUE(table->getCardAllList().empty());
    EXPECT_TRUE(table->state().stock().empty());
    // Emptying the lists is not enough: a card still attached to the table would go on being
    // drawn, so the children are searched as well.
    for (auto& node : table->getChildren())
        EXPECT_EQ(dynamic_cast<Card*>(node.get()), nullptr);
}

// For character 3 a stored count of 0 makes the round lucky, and the count then runs 0, 1, 2 and
// back to 0: one lucky round in three. A stored flag that is already set is kept, as with 2 at
// count 1. For character 4 the counter stays where it is.
TEST(Deal, LuckyRoundCounterOfOpponentThree) {
    MatchFixture f;
    struct Case {
        int charNo, storedFlag, storedCount;
        int flag, nextCount;
    };
    const Case cases[] = {
        {3, 0, 0, 1, 1}, {3, 0, 1, 0, 2}, {3, 0, 2, 0, 0}, {3, 2, 1, 2, 2}, {4, 0, 0, 0, 0}, {4, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        progress::set(keys::kCharNo, c.charNo);
        progress::set(keys::kTorimoFlg, c.storedFlag);
        progress::set(keys::kTorimoCnt, c.storedCount);
        progress::set(keys::kMissionKoikoi, 3);
        auto table = f.runScene();
        table->initGame();
        EXPECT_EQ(table->getTorimoFlg(), c.flag) << c.charNo << " " << c.storedCount;
        // Dropping the loaded values forces the reads below to come from storage. The advanced
        // count and the cleared koikoi mission value must have been saved, while the flag worked
        // out for this round lives in the table and leaves the stored one untouched.
        UserDefault::reset(); // what reached the disk
        EXPECT_EQ(progress::get(keys::kTorimoCnt), c.nextCount);
        EXPECT_EQ(progress::get(keys::kTorimoFlg), c.storedFlag);
        EXPECT_EQ(progress::get(keys::kMissionKoikoi), 0);
    }
}

TEST(Deal, DealAnimationSendsEachCardToItsPlace) {
    MatchFixture f;
    progress::set(keys::kEnemyLevel, 5);
    match::seedRulesRandom(7);
    auto table = f.runScene();
    table->initGame();
    table->makeAllCard();
    table->dispHp();
    table->distribute();
    table->distributeAction();
    EXPECT_EQ(f.audio.events().back().name, "se_kubaru.mp3");
    // There are twelve places for eight dealt cards, so the field has room to grow; the deal fills
    // the first eight.
    ASSERT_EQ(table->getFieldPosisionList().size(), 12u);

    const CardList& field = table->getCardFieldList();
    f.headless.advance(1.3);
    // Counting from 0, the last field card is number 23 of the 24 that move, so it marks the end
    // of the dealing. It is under way at 1.3 s and in place at 1.36 s.
    EXPECT_NE(field[7]->getPosition(), table->getFieldPosisionList()[7]->getPoint()); // order 23 still moving
    f.headless.advance(0.06);
    EXPECT_AT(field[7]->getPosition(), table->getFieldPosisionList()[7]->getPoint());
    // A horizontal scale of 0 hides the face: the card arrives face down and turns over
    // afterwards, within the next 0.25 s.
    EXPECT_FLOAT_EQ(field[7]->getFaceSprite()->getScaleX(), 0);
    f.headless.advance(0.25);

    for (size_t i = 0; i < 8; ++i) {
        const int n = static_cast<int>(i);
        const Card* mine = table->getCardYourList()[i];
        // The eight cards form a row centred on x = 160, 35.3125 apart: the first stands at
        // 36.40625 and the last at 283.59375.
        EXPECT_NEAR(mine->getPositionX(), 160 - 4 * 35.3125f + 35.3125f * (n + 0.5f), 1e-3);
        EXPECT_FLOAT_EQ(mine->getPositionY(), 100);
        // Cards further left lie on top. Hand cards use 50 down to 43, the computer's 40 down to
        // 33 and the field 15 down to 8, so the three groups do not mix.
        EXPECT_EQ(mine->getLocalZOrder(), 50 - n);
        EXPECT_FLOAT_EQ(mine->getFaceSprite()->getScaleX(), 1);

        const Card* theirs = table->getCardEnemyList()[i];
        EXPECT_AT(theirs->getPosition(), Vec2(10 + 15.0f * n, 568));
        EXPECT_EQ(theirs->getLocalZOrder(), 40 - n);
        // The computer's cards keep their faces hidden after the deal, unlike the hand and the
        // field.
        EXPECT_FLOAT_EQ(theirs->getFaceSprite()->getScaleX(), 0);
        EXPECT_FLOAT_EQ(theirs->getScale(), 1);

        EXPECT_AT(field[i]->getPosition(), table->getFieldPosisionList()[i]->getPoint());
        EXPECT_FLOAT_EQ(field[i]->getScale(), 0.7f);
        EXPECT_EQ(field[i]->getLocalZOrder(), 15 - n);
        EXPECT_FLOAT_EQ(field[i]->getFaceSprite()->getScaleX(), 1);
    }
    for (const auto& card : table->getCardAllList()) {
        // The 24 undealt cards have not moved from the place where they were made.
        EXPECT_EQ(card->getPosition(), Vec2(290, 319));
    }
}
