/*
 * Checks how captured cards turn into yaku, points, announcements and stored tallies. Some tests
 * call the rules directly with card ids, or apply a landing or the end of a turn to a bare round;
 * others go through a table scene, whose captured lists are filled first and then handed to the
 * round. Yaku are told apart by their index, from 0 for five brights to 11 for plain cards. Whose
 * turn it is decides whether scoring touches the player's counters, so the tests set the mover
 * before they score.
 */
#include <gtest/gtest.h>

#include "match/round/card_table.h"
#include "match/round/yaku.h"
#include "match/round/round.h"
#include "match_fixture.h"
#include "progress/keys.h"

using namespace yume;
using match::IdList;
namespace keys = progress::keys;

namespace {

IdList kasuAndSakeCup() {
    IdList ids;
    for (int id : match::allCardIds())
        if (match::cardRank(id) == 1) ids.push_back(id);
    // The sake cup ranks 10, so the loop passes over it, yet it counts as a plain card. With the
    // 24 plain ones that makes 25.
    ids.push_back(94);
    return ids;
}

} // namespace

TEST(Yaku, CapturedCardsScoreEveryYakuTheyMake) {
    MatchFixture f;
    auto table = f.runScene();
    struct Case {
        const char* what;
        IdList cards;
        std::vector<std::string> names;
        int total;
    };
    // Ten plain cards are worth 1 and each further one adds 1, so 25 give 16. The sake cup counts
    // in four yaku at once: 6 + 6 for the two sake pairs, 1 as the fifth tane and 1 as the tenth
    // plain card, 14 in all.
    const Case cases[] = {
        {"five brights", {14, 34, 84, 114, 124}, {"五光", "四光", "雨四光", "三光"}, 39},
        {"four brights without the rain man", {14, 34, 84, 124}, {"四光", "三光"}, 16},
        {"three brights and the rain man", {14, 34, 114, 124}, {"雨四光", "三光"}, 14},
        {"the rain man with two brights", {14, 114, 124}, {}, 0},
        {"boar, deer, butterflies", {64, 74, 104}, {"猪鹿蝶"}, 6},
        {"flower viewing", {34, 94}, {"花見酒"}, 6},
        {"both sake yaku", {34, 84, 94}, {"花見酒", "月見酒"}, 12},
        {"sake cup in four yaku",
         {34, 84, 94, 24, 44, 54, 64, 11, 12, 21, 22, 31, 32, 41, 42, 51},
         {"花見酒", "月見酒", "たね", "かす"},
         14},
        {"every ribbon", {13, 23, 33, 43, 53, 63, 73, 93, 103, 112}, {"赤短", "青短", "短冊"}, 18},
        {"six tane", {24, 44, 54, 74, 83, 113}, {"たね"}, 2},
        {"four tane", {24, 44, 54, 74}, {}, 0},
        {"every plain card and the sake cup", kasuAndSakeCup(), {"かす"}, 16},
        {"nine plain cards", {11, 12, 21, 22, 31, 32, 41, 42, 51}, {}, 0},
    };
    table->roundState().computerMoves = true; // scored for the computer: no counters touched
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CardList cards = table->cards(c.cards);
        EXPECT_EQ(table->makeYakuString(cards), c.names);
        const YakuPoints points = table->makeYakuPoint(cards);
        EXPECT_EQ(points.total, c.total);
        EXPECT_EQ(points.values.size(), c.names.size());
    }
    // 15 + 10 + 8 + 6 makes the 39 expected above, listed in the order of the names.
    const YakuPoints five = table->makeYakuPoint(table->cards({14, 34, 84, 114, 124}));
    EXPECT_EQ(five.values, (std::vector<std::string>{"15文", "10文", "8文", "6文"}));
    EXPECT_EQ(progress::get(keys::kYakuCounters[0]), 0);
    EXPECT_EQ(progress::get(keys::kTotalPoint), 0);
    EXPECT_EQ(f.host.count("postHighScore"), 0);
}

TEST(Yaku, SakeCupCountsAsTaneAndKasu) {
    // One card raises four counts. None of them makes a yaku by itself; a count just says how many
    // cards of the set are there.
    const match::YakuCounts counts = match::countYakuCards({94});
    EXPECT_EQ(counts[match::kHanami], 1);
    EXPECT_EQ(counts[match::kTsukimi], 1);
    EXPECT_EQ(counts[match::kTane], 1);
    EXPECT_EQ(counts[match::kKasu], 1);
    EXPECT_EQ(counts[match::kTan], 0);
    EXPECT_TRUE(match::hasRainMan({11, 114}));
    EXPECT_FALSE(match::hasRainMan({14, 34}));
}

TEST(Yaku, CountsFollowTheYakuSetsCardByCard) {
    // Every card of a set counts once for it, a repeated id twice, an id naming no card never.
    for (int i = 0; i < match::kYakuCount; ++i) {
        SCOPED_TRACE(match::yakuInfo(i).name);
        const IdList& set = match::yakuInfo(i).cards;
        EXPECT_EQ(match::countYakuCards(set)[i], static_cast<int>(set.size()));
        IdList twice = set;
        twice.insert(twice.end(), set.begin(), set.end());
        EXPECT_EQ(match::countYakuCards(twice)[i], 2 * static_cast<int>(set.size()));
    }
    // A negative id, numbers just past the last month or the last card of a month, and very large
    // ones must leave every count at zero, not fall on some real card.
    EXPECT_EQ(match::countYakuCards({-14, 0, 125, 140, 1014, 1 << 30}), match::YakuCounts{});
    const match::YakuCounts rainMan = match::countYakuCards({114});
    // The rain man counts for five brights and for four brights with rain, at indexes 0 and 2. The
    // plain four and three brights, at 1 and 3, leave him out.
    EXPECT_EQ(rainMan, (match::YakuCounts{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Yaku, ACaptureAnnouncesWhatItCompletes) {
    MatchFixture f;
    auto table = f.runScene();
    struct Case {
        const char* what;
        int phase;
        IdList held, captured;
        // Indexes of the yaku this capture completes or raises. Tane and plain cards are announced
        // again as they grow; three brights already held are not, which is why the fourth bright
        // gives 1 alone.
        std::vector<int> formed;
        bool big;
    };
    const Case cases[] = {
        {"sake cup to a held curtain", 1, {34}, {94, 91}, {7}, false},
        {"the fifth tane", 1, {24, 44, 54, 64}, {74, 71}, {9}, false},
        {"the sixth tane again, and the deer completes the set",
         1,
         {24, 44, 54, 64, 74},
         {104, 101},
         {4, 9},
         false},
        {"two plain cards bring kasu from 8 to 10",
         1,
         {11, 12, 21, 22, 31, 32, 41, 42},
         {51, 52},
         {11},
         false},
        {"one plain card brings kasu to 9", 1, {11, 12, 21, 22, 31, 32, 41, 42}, {51, 53}, {}, false},
        {"rain man as the fifth bright", 1, {14, 34, 84, 124}, {114, 111}, {0, 2}, true},
        {"fourth bright with the rain man held", 1, {14, 34, 114}, {84, 81}, {2, 3}, false},
        {"rain man as the fourth bright", 1, {14, 34, 84}, {114, 111}, {2}, false},
        {"fourth bright without the rain man", 11, {14, 34, 84}, {124, 121}, {1}, true},
        {"third bright", 11, {14, 34}, {84, 81}, {3}, false},
        {"boar, deer, butterflies", 11, {64, 74}, {104, 101}, {4}, false},
        {"nothing new", 1, {14}, {21, 22}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        match::Round round;
        match::RoundState& s = round.state();
        // Numbers up to 9 stand for the player's turn and larger ones for the computer's. The same
        // test picks the side that gets the held cards.
        s.computerMoves = c.phase > 9;
        s.phase = s.computerMoves ? match::Phase::ComputerPlayedLands : match::Phase::PlayerPlayedLands;
        (c.phase <= 9 ? s.yourGet() : s.enemyGet()) = c.held;
        // The other side's cards never count for the mover.
        (c.phase <= 9 ? s.enemyGet() : s.yourGet()) = {114, 94};
        ASSERT_EQ(c.captured.size(), 2u);
        // A landing works on the played card and its partner, so both must be set before it is
        // applied. The lists are left to the round, and the current capture is empty afterwards.
        s.current = c.captured[0];
        s.target = c.captured[1];
        match::Events events;
        ASSERT_TRUE(round.apply({match::PlayKind::Land}, events));
        EXPECT_EQ(events.at(0).newYaku, !c.formed.empty());
        std::vector<int> formed;
        for (int i = 0; i < match::kYakuCount; ++i)
            if (s.yakuNow[i]) formed.push_back(i);
        EXPECT_EQ(formed, c.formed);
        // Five brights and the four without rain are big. Four with rain are not, even when they
        // complete three brights as well.
        EXPECT_EQ(s.bigYaku, c.big);
        EXPECT_TRUE(s.nowGet().empty());
    }
}

TEST(Yaku, AnnouncementsRunFromKasuToGokou) {
    match::Round round;
    match::RoundState& s = round.state();
    // The opponent still has a card in hand, so the round is not played out when this turn ends.
    s.enemy() = {11};
    s.phase = match::Phase::TurnOver;
    s.yakuNow[0] = s.yakuNow[2] = s.yakuNow[9] = s.yakuNow[11] = true;
    match::Events events;
    ASSERT_TRUE(round.apply({match::PlayKind::EndTurn}, events));
    EXPECT_EQ(events.at(0).end, match::TurnEnd::Announce);
    // The flags are walked from the highest index down, which puts the strongest yaku last.
    EXPECT_EQ(s.announcements, (std::vector<int>{11, 9, 2, 0}));
}

TEST(Yaku, ReachTextsGoToTheSideOneCardShort) {
    MatchFixture f;
    struct Case {
        const char* what;
        IdList player, enemy;
        std::string playerText, enemyText;
    };
    // The lines for tane, ribbons and plain cards show even at zero, so they end every expected
    // text.
    const std::string none = "たね×0\n短冊×0\nかす×0\n";
    // Bright yaku appear while they can still be made. With 14 and 124 against 84, three brights
    // can be completed with 34; once the opponent holds 34 too, the line goes.
    const Case cases[] = {
        {"nothing captured", {}, {}, none, none},
        {"four of five brights", {14, 34, 84, 124}, {}, "五光×4\n花見酒×1\n月見酒×1\n" + none, none},
        {"three of the four", {14, 84, 124}, {}, "四光×3\n月見酒×1\n" + none, none},
        {"rain man and two brights",
         {14, 124, 114},
         {11},
         "雨四光×3\n三光×2\n" + none,
         "たね×0\n短冊×0\nかす×1\n"},
        {"two brights against one", {14, 124}, {84}, "三光×2\n" + none, "月見酒×1\n" + none},
        {"two brights each", {14, 124}, {84, 34}, none, "花見酒×1\n月見酒×1\n" + none},
        {"the opponent's boar and deer", {}, {64, 74}, none, "猪鹿蝶×2\nたね×2\n短冊×0\nかす×0\n"},
        {"ribbons",
         {13, 23},
         {63, 93},
         "赤短×2\nたね×0\n短冊×2\nかす×0\n",
         "青短×2\nたね×0\n短冊×2\nかす×0\n"},
        {"one sake each way", {34}, {84}, "花見酒×1\n" + none, "月見酒×1\n" + none},
        {"the sake cup alone reaches both", {}, {94}, none, "花見酒×1\n月見酒×1\nたね×1\n短冊×0\nかす×1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto table = f.runScene();
        table->_cardYourGetList = table->cards(c.player);
        table->_cardEnemyGetList = table->cards(c.enemy);
        // The lists were filled directly, so the round has to take them over before the texts are
        // worked out.
        table->adoptLists();
        table->dispYakuReach();
        EXPECT_EQ(table->getReachPlayerText(), c.playerText);
        EXPECT_EQ(table->getReachEnemyText(), c.enemyText);
    }
}

TEST(Yaku, PlayerScoringKeepsCountersAndSubmitsFiveBrights) {
    MatchFixture f;
    struct Case {
        int charNo;
        bool submits;
    };
    for (const Case& c : {Case{5, true}, Case{31, false}, Case{35, false}, Case{36, true}}) {
        SCOPED_TRACE(c.charNo);
        // Clears both the store and its file, so that counters from the case before do not leak
        // into this one.
        UserDefault::reset();
        std::filesystem::remove(f.writable / UserDefault::kFileName);
        f.host.clear();
        auto table = f.runScene();
        table->roundState().charNo = c.charNo;
        table->roundState().computerMoves = false;
        const CardList cards = table->cards({14, 34, 84, 114, 124, 94});
        // The five brights give 39, and the sake cup adds 6 with the curtain and 6 with the moon.
        // It is the single tane and the single plain card here, so those two yaku stay out.
        EXPECT_EQ(table->makeYakuPoint(cards).total, 39 + 6 + 6);
        table->makeYakuPoint(cards); // every call counts again
        // The tallies wait for the round's settlement, which stores them with the round in one write.
        EXPECT_EQ(UserDefault(UserDefault::shared().path()).getIntegerForKey("cnt_gokou", 0), 0);
        // Scored twice, each yaku made has a tally of 2 and the points reach 2 × 51 = 102. Both
        // are read from memory, as the file has not been written yet.
        for (int i : {0, 1, 2, 3, 7, 8})
            EXPECT_EQ(progress::get(keys::kYakuCounters[i]), 2) << i;
        for (int i : {4, 5, 6, 9, 10, 11})
            EXPECT_EQ(progress::get(keys::kYakuCounters[i]), 0) << i;
        EXPECT_EQ(progress::get(keys::kTotalPoint), 102);
        EXPECT_EQ(progress::get(keys::kTotalMonsuu), 102);
        // Opponents 31 and 35 neither add to this total nor submit, though the tally for five
        // brights rises all the same. For the others, the second value sent is the running total,
        // 1 and then 2.
        EXPECT_EQ(progress::get(keys::kCntGokouTotal), c.submits ? 2 : 0);
        if (c.submits) {
            EXPECT_EQ(f.host.calls(),
                      (std::vector<HostCall>{{"postHighScore", {"3", "1"}}, {"postHighScore", {"3", "2"}}}));
        } else {
            EXPECT_TRUE(f.host.calls().empty());
        }
    }
}

TEST(Yaku, ExperienceIsThePlayersCapturedRank) {
    MatchFixture f;
    auto table = f.runScene();
    table->_cardYourGetList = table->cards({14, 94, 13, 11, 112});
    table->_cardEnemyGetList = table->cards({34, 84});
    table->adoptLists();
    // The ranks are 20, 10, 5, 1 and 5, which makes 41. The opponent's two brights would add 40 if
    // they were counted.
    EXPECT_EQ(table->calExp(), 20 + 10 + 5 + 1 + 5);
}
