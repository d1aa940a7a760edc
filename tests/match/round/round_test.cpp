// The round as a model: its plays on card ids, with no scene, no node and no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "engine/services/random.h"
#include "match/round/card_table.h"
#include "match/round/round.h"

using match::Event;
using match::Events;
using match::IdList;
using match::Phase;
using match::Play;
using match::PlayKind;
using match::Resolution;
using match::Round;
using match::RoundState;

namespace {

// A round at the start of the player's turn with the lists given.
struct Table {
    Round round;
    RoundState& s = round.state();
    yume::Random& random = s.random;
    Events events;

    Table(IdList stock, IdList your, IdList enemy, IdList field) {
        yume::Log::shared().setEcho(false);
        s.stock() = std::move(stock);
        s.your() = std::move(your);
        s.enemy() = std::move(enemy);
        s.field() = std::move(field);
        s.phase = Phase::PlayerHand;
    }
    // The play, which must be legal; its first event.
    const Event& apply(Play play) {
        EXPECT_TRUE(round.apply(play, events)) << match::playName(play.kind) << " " << play.card;
        static const Event none{};
        return events.empty() ? none : events.front();
    }
    // Phase and side at once.
    void at(Phase phase, bool computer) {
        s.phase = phase;
        s.computerMoves = computer;
    }
};

// A round of a new match, dealt from the rules' generator seeded with `seed`.
struct Dealt {
    Round round;

    Dealt(uint64_t seed, int level, int renshou, match::Helps helps = {}, int heroHp = 10, int playerHp = 20) {
        round.state().random.seed(seed);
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

// The table's invariants: the 48 cards each in one list once, each pile of its rank, and the
// get lists holding the piles' cards.
void expectTableHolds(const RoundState& s) {
    std::set<int> seen;
    size_t total = 0;
    for (size_t i = 0; i < match::kSavedTableLists; ++i)
        for (int id : s.lists[i]) {
            seen.insert(id);
            ++total;
        }
    // A card in flight (played or drawn, not yet landed) is in no list.
    const bool inFlight = s.phase == Phase::PlayerPlayedLands || s.phase == Phase::PlayerDrawnLands ||
                          s.phase == Phase::ComputerPlayedLands || s.phase == Phase::ComputerDrawnLands ||
                          s.phase == Phase::PlayerChoosesPlayed || s.phase == Phase::PlayerChoosesDrawn;
    const size_t flying = inFlight ? (s.target != 0 ? 2 : (std::ranges::count(s.field(), s.current) ? 0 : 1)) : 0;
    ASSERT_EQ(total, seen.size());
    ASSERT_EQ(total + flying, 48u) << match::phaseName(s.phase);
    for (bool your : {true, false}) {
        IdList piled;
        for (int rank : {1, 5, 10, 20})
            for (int id : s.pile(your, rank)) {
                ASSERT_EQ(RoundState::pileList(your, match::cardRank(id)), RoundState::pileList(your, rank));
                piled.push_back(id);
            }
        IdList got = your ? s.yourGet() : s.enemyGet();
        std::ranges::sort(piled);
        std::ranges::sort(got);
        ASSERT_EQ(got, piled);
    }
}

} // namespace

TEST(Round, AHandCardIsDiscardedCapturesOrWaitsForTheChoice) {
    struct Case {
        const char* what;
        int played;
        Resolution resolution;
        Phase phase;
        int target;
        IdList field;
    };
    const Case cases[] = {
        {"no match: onto the field", 11, Resolution::Discard, Phase::PlayerPlayedLands, 0, {22, 31, 32, 11}},
        {"one match: taken at once", 21, Resolution::Capture, Phase::PlayerPlayedLands, 22, {31, 32}},
        {"two matches: the player picks", 33, Resolution::Choose, Phase::PlayerChoosesPlayed, 0, {22, 31, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t({51}, {11, 21, 33}, {61}, {22, 31, 32});
        const Event& played = t.apply({PlayKind::HandCard, c.played});
        EXPECT_EQ(played.kind, Event::Kind::Played);
        EXPECT_EQ(played.resolution, c.resolution);
        EXPECT_EQ(played.target, c.target);
        EXPECT_EQ(t.s.phase, c.phase);
        EXPECT_EQ(t.s.current, c.played);
        EXPECT_EQ(t.s.target, c.target);
        EXPECT_EQ(t.s.field(), c.field);
        EXPECT_EQ(std::ranges::count(t.s.your(), c.played), 0);
    }
}

TEST(Round, TheChosenFieldCardMustMatchAndThePhaseMovesOn) {
    for (Phase from : {Phase::PlayerChoosesPlayed, Phase::PlayerChoosesDrawn}) {
        Table t({51}, {33}, {61}, {31, 21, 32});
        t.s.phase = from;
        t.s.current = 33;
        EXPECT_FALSE(t.round.isLegal({PlayKind::FieldCard, 21})); // another month
        EXPECT_FALSE(t.round.isLegal({PlayKind::FieldCard, 34})); // not on the field
        EXPECT_EQ(t.round.legalPlays().size(), 2u);
        t.apply({PlayKind::FieldCard, 32});
        EXPECT_EQ(t.s.phase, from == Phase::PlayerChoosesPlayed ? Phase::PlayerPlayedLands : Phase::PlayerDrawnLands);
        EXPECT_EQ(t.s.target, 32);
        EXPECT_EQ(t.s.field(), (IdList{31, 21}));
    }
}

// Every play made out of turn, or on a card that is not there, is refused and changes nothing:
// not the lists, the phase, the flags nor the generator.
TEST(Round, OutOfTurnPlaysAreRefusedWithTheStateUnchanged) {
    struct Case {
        const char* what;
        Phase phase;
        bool computer;
        Play play;
    };
    const Case cases[] = {
        {"a second landing after the capture", Phase::PlayerDraws, false, {PlayKind::Land}},
        {"the player's draw before a hand card", Phase::PlayerHand, false, {PlayKind::Draw}},
        {"the computer's card in the player's turn", Phase::PlayerHand, false, {PlayKind::ComputerCard}},
        {"a hand card not in the hand", Phase::PlayerHand, false, {PlayKind::HandCard, 12}},
        {"a hand card in the computer's turn", Phase::ComputerHand, true, {PlayKind::HandCard, 11}},
        {"a hand card while a card lands", Phase::PlayerPlayedLands, false, {PlayKind::HandCard, 11}},
        {"a field card with nothing to take", Phase::PlayerHand, false, {PlayKind::FieldCard, 21}},
        {"a field card of another month", Phase::PlayerChoosesPlayed, false, {PlayKind::FieldCard, 31}},
        {"stop with no yaku", Phase::PlayerHand, false, {PlayKind::Stop}},
        {"koi-koi with no yaku", Phase::PlayerDraws, false, {PlayKind::Koikoi}},
        {"koi-koi for the computer", Phase::Announced, true, {PlayKind::Koikoi}},
        {"the decision before the turn is over", Phase::PlayerDrawnLands, false, {PlayKind::Decide}},
        {"the end of a turn still under way", Phase::ComputerDraws, true, {PlayKind::EndTurn}},
        {"the next turn while the player is asked", Phase::PlayerAsked, false, {PlayKind::NextTurn}},
        {"anything after the round is won", Phase::RoundWon, false, {PlayKind::NextTurn}},
        {"anything after a drawn round", Phase::RoundDrawn, false, {PlayKind::Draw}},
        {"anything during the deal", Phase::Dealing, false, {PlayKind::NextTurn}},
        {"a step with a card", Phase::PlayerDraws, false, {PlayKind::Draw, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t({51, 52}, {11, 41}, {61, 62}, {21, 22, 71});
        t.at(c.phase, c.computer);
        t.s.current = 41;
        t.s.random.seed(5);
        const RoundState before = t.s;
        t.events = {Event{}};
        EXPECT_FALSE(t.round.isLegal(c.play));
        EXPECT_FALSE(t.round.apply(c.play, t.events));
        EXPECT_EQ(t.s, before);
        EXPECT_EQ(t.events.size(), 1u); // left as they were
    }
}

TEST(Round, ALandingCapturesIntoTheMoversPilesAndCard123MovesTheLuckyFlag) {
    struct Case {
        const char* what;
        bool computer;
        int charNo, torimo;
        std::vector<uint32_t> draws;
        int torimoAfter;
        uint64_t drawsTaken;
    };
    const Case cases[] = {
        {"the player, a lucky draw that hits", false, 9, 0, {0}, 1, 1},
        {"the player, a draw that misses", false, 9, 0, {1}, 0, 1},
        {"the player against an opponent without the draw", false, 5, 1, {}, 1, 0},
        {"the computer clears the flag", true, 9, 1, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t({51}, {}, {}, {});
        t.at(c.computer ? Phase::ComputerPlayedLands : Phase::PlayerPlayedLands, c.computer);
        t.s.charNo = c.charNo;
        t.s.torimo = c.torimo;
        t.s.current = 123;
        t.s.target = 124;
        t.random.script(c.draws);
        const Event& landed = t.apply({PlayKind::Land});
        EXPECT_EQ(landed.kind, Event::Kind::Landed);
        EXPECT_TRUE(landed.storeLucky);
        EXPECT_EQ(t.s.torimo, c.torimoAfter);
        EXPECT_EQ(t.random.drawsTaken(), c.drawsTaken);
        const bool player = !c.computer;
        EXPECT_EQ(player ? t.s.yourGet() : t.s.enemyGet(), (IdList{123, 124}));
        EXPECT_EQ(t.s.pile(player, 1), IdList{123});
        EXPECT_EQ(t.s.pile(player, 20), IdList{124});
        EXPECT_TRUE((player ? t.s.enemyGet() : t.s.yourGet()).empty());
        EXPECT_EQ(t.s.phase, c.computer ? Phase::ComputerDraws : Phase::PlayerDraws);
    }
}

TEST(Round, TheKoikoiDecisionAndTheCallsBonuses) {
    {
        Table t({}, {}, {11}, {});
        t.at(Phase::Announced, false);
        const Event& last = t.apply({PlayKind::Decide}); // the player's last card: the round is taken
        EXPECT_EQ(last.kind, Event::Kind::Stopped);
        EXPECT_EQ(t.s.roundResult, 1);
        t.s.your() = {21};
        t.at(Phase::Announced, false);
        EXPECT_EQ(t.apply({PlayKind::Decide}).kind, Event::Kind::Asked);
        EXPECT_EQ(t.s.phase, Phase::PlayerAsked);
        EXPECT_EQ(t.random.drawsTaken(), 0u);
        // The player's call: R(5) = 0 gives the player's bonus and takes the computer's.
        t.s.bonusEnemy = true;
        t.random.script({0});
        EXPECT_TRUE(t.apply({PlayKind::Koikoi}).first);
        EXPECT_TRUE(t.s.bonusPlayer);
        EXPECT_FALSE(t.s.bonusEnemy);
        EXPECT_EQ(t.s.phase, Phase::BetweenTurns);
        t.s.phase = Phase::PlayerAsked;
        EXPECT_FALSE(t.apply({PlayKind::Koikoi}).first); // a call already in force
        EXPECT_EQ(t.s.tally.koikoiPlayer, 2);
        t.s.phase = Phase::PlayerAsked;
        EXPECT_TRUE(t.apply({PlayKind::Stop}).first);
        EXPECT_EQ(t.s.roundResult, 1);
        EXPECT_EQ(t.s.phase, Phase::RoundWon);
    }
    {
        Table t({}, {}, {11}, {});
        t.random.script({1, 0});
        t.at(Phase::Announced, true);
        EXPECT_EQ(t.apply({PlayKind::Decide}).kind, Event::Kind::KoikoiCalled); // R(4) = 1
        t.at(Phase::Announced, true);
        EXPECT_EQ(t.apply({PlayKind::Decide}).kind, Event::Kind::Stopped); // R(4) = 0
        t.s.bigYaku = true;
        t.at(Phase::Announced, true);
        EXPECT_EQ(t.apply({PlayKind::Decide}).kind, Event::Kind::Stopped);
        EXPECT_EQ(t.random.drawsTaken(), 2u); // the two decisions; this opponent's call draws no bonus
        EXPECT_EQ(t.s.roundResult, 2);
    }
}

TEST(Round, AResumedRoundGoesToTheSideWhoseTurnItWas) {
    Table t({}, {}, {}, {});
    match::RoundLists lists;
    lists[match::kSavedYourHand] = {11, 12};
    lists[match::kSavedEnemyHand] = {21, 22};
    t.round.restore(lists);
    EXPECT_EQ(t.s.phase, Phase::BetweenTurns);
    EXPECT_TRUE(t.round.legalPlays().size() == 1 && t.round.legalPlays()[0].kind == PlayKind::NextTurn);
    EXPECT_FALSE(t.apply({PlayKind::NextTurn}).computer);
    EXPECT_EQ(t.s.phase, Phase::PlayerHand);
    lists[match::kSavedYourHand] = {11};
    t.round.restore(lists);
    EXPECT_TRUE(t.apply({PlayKind::NextTurn}).computer);
    EXPECT_EQ(t.s.phase, Phase::ComputerHand);
}

// Whole rounds on the model alone, each play picked at random among the legal ones: the table's
// invariants hold after every play, a copied state plays on exactly as the original, and nothing
// is drawn from the platform's generator.
TEST(Round, RandomPlaysOverWholeRoundsKeepTheTable) {
    yume::Log::shared().setEcho(false);
    yume::Random::shared().seed(1);
    yume::Random chooser;
    chooser.seed(99);
    std::set<Phase> ends;
    Events events;
    constexpr int kRounds = 100000;
    for (int n = 0; n < kRounds; ++n) {
        Dealt dealt(static_cast<uint64_t>(n), 1 + n % 9, n % 20);
        Round& round = dealt.round;
        const RoundState& s = round.state();
        ASSERT_EQ(cardsOnTable(s), 48u);
        ASSERT_EQ(s.stock().size(), 24u);
        const bool replay = n % 1000 == 0;
        Round copy = round;
        std::vector<Play> made;
        for (int step = 0; step < 500; ++step) {
            const match::Plays plays = round.legalPlays();
            if (plays.empty()) break;
            const Play play = plays[chooser.below(static_cast<uint32_t>(plays.size()))];
            ASSERT_TRUE(round.apply(play, events)) << match::phaseName(s.phase);
            ASSERT_FALSE(events.empty());
            if (replay) made.push_back(play);
            if (n % 97 == 0) expectTableHolds(s);
        }
        ASSERT_TRUE(s.phase == Phase::RoundWon || s.phase == Phase::RoundDrawn) << match::phaseName(s.phase);
        expectTableHolds(s);
        if (s.phase == Phase::RoundDrawn) {
            EXPECT_EQ(s.stock().size(), 8u);
            EXPECT_TRUE(s.your().empty());
        }
        ends.insert(s.phase);
        if (replay) {
            for (const Play& play : made)
                ASSERT_TRUE(copy.apply(play, events));
            ASSERT_EQ(copy.state(), s);
        }
    }
    EXPECT_EQ(ends, (std::set<Phase>{Phase::RoundWon, Phase::RoundDrawn}));
    EXPECT_EQ(yume::Random::shared().drawsTaken(), 0u);
}

// Each help of either side is decided at one place and can be switched off there.
TEST(Round, EachHelpCanBeSwitchedOff) {
    yume::Log::shared().setEcho(false);
    {
        // A level-1 deal hands the player two brights; without the player's brights it does not,
        // and the computer's handicap alone leaves them.
        for (bool brights : {true, false}) {
            match::Helps helps;
            helps.playerBrights = brights;
            helps.computerHandicap = false;
            const Dealt dealt(4, 1, 1, helps);
            EXPECT_EQ(dealt.round.state().deal.brights, brights ? 2 : 0);
        }
    }
    {
        // Nine field cards always favour the player's draw; without the player's favoured draws
        // never (the computer's switch is not the player's).
        for (bool favoured : {true, false}) {
            Table t({51, 61, 71}, {}, {}, {72, 11, 12, 21, 22, 31, 32, 41, 42});
            t.s.helps.favouredDrawsPlayer = favoured;
            t.s.helps.favouredDrawsComputer = false;
            t.at(Phase::PlayerDraws, false);
            const Event& drew = t.apply({PlayKind::Draw});
            EXPECT_EQ(drew.kind, Event::Kind::Drew);
            EXPECT_EQ(drew.favoured, favoured);
            EXPECT_EQ(drew.card, favoured ? 71 : 51);
        }
    }
    {
        // The lucky draw that hits leaves the flag alone without the lucky draw.
        Table t({}, {}, {}, {});
        t.s.helps.luckyDraw = false;
        t.at(Phase::PlayerPlayedLands, false);
        t.s.charNo = 9;
        t.s.current = 123;
        t.s.target = 121;
        t.random.script({0});
        t.apply({PlayKind::Land});
        EXPECT_EQ(t.s.torimo, 0);
    }
    {
        // The computer's call against a strong opponent: R(8) = 0 gives its bonus, unless it is off.
        for (bool bonus : {true, false}) {
            Table t({}, {}, {11}, {});
            t.s.helps.computerKoikoiBonus = bonus;
            t.at(Phase::Announced, true);
            t.s.charNo = 25;
            t.random.script({1, 0}); // the call, then its bonus
            EXPECT_EQ(t.apply({PlayKind::Decide}).kind, Event::Kind::KoikoiCalled);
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
