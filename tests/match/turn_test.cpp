/*
 * Plays the turn flow of a match by simulated touches on a clock the tests step by hand. Each
 * scene test lays out or deals a table through TurnFixture, touches a card, and then reads the
 * phase, the card lists, the sounds and the log just before and just after the moment something is
 * due. Card lists change at the player's touch while sounds, movement and the follow-up draw come
 * later, so the order of touches and clock steps matters. Random draws are scripted or seeded
 * before the action that uses them. The last test plays whole dealt rounds the same way, until a
 * win, a loss and a draw have come up.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/dimension_utils.h"
#include "engine/services/plist.h"
#include "match/round/draw_rules.h"
#include "match/round/rules_random.h"
#include "turn_fixture.h"
#include "results/score_layer.h"

using namespace yume;
namespace keys = progress::keys;

namespace {

// Compares whole names, so se_slap2.mp3 does not pass for se_slap.mp3; the yaku capture test
// relies on telling the two apart.
bool played(const RecordingAudio& audio, const std::string& name) {
    auto e = audio.effectsPlayed();
    return std::ranges::find(e, name) != e.end();
}

// Counts just the vibration calls, so other calls the host recorded do not disturb the number.
int vibes(const RecordingHost& host) {
    return static_cast<int>(
        std::ranges::count_if(host.calls(), [](const HostCall& c) { return c.method == "vibe"; }));
}

} // namespace

// The stored flag has to be set before startGame, which takes the 2 into the round and leaves 1 in
// the store. The clock steps then bracket two moments: the deal sound at 1 s, between 0.95 and
// 1.05, and the first move at 3 s.
TEST(TurnFlow, StartGameDealsAtOneSecondAndGivesTheFirstMoveAtThree) {
    TurnFixture f;
    progress::set(keys::kTorimoFlg, 2);
    Random::shared().seed(11);
    f.scene->startGame();
    EXPECT_EQ(f.scene->roundState().torimo, 2);
    EXPECT_EQ(progress::get(keys::kTorimoFlg), 1); // one stored round spent
    EXPECT_EQ(progress::get(keys::kSaikai), 1);
    EXPECT_TRUE(f.logs.contains("#### _torimo_flg 2"));
    EXPECT_EQ(f.scene->getZOrderCounter(), GameScene::kZOrderCounterStart);
    EXPECT_EQ(f.scene->_cardYourList.size(), 8u);
    EXPECT_TRUE(played(f.audio, "se_taiko.mp3"));

    f.headless.advance(0.95);
    EXPECT_FALSE(played(f.audio, "se_kubaru.mp3"));
    f.headless.advance(0.1);
    EXPECT_TRUE(played(f.audio, "se_kubaru.mp3"));

    // A touch during the deal does nothing.
    f.headless.advance(0.9);
    // Goes out at 1.95 s, after the deal has begun and before the player has the move. The first
    // card of the hand has no earlier card over it, so the touch surely finds a free point.
    f.touchHand(f.scene->_cardYourList[0]->getCardIdNo());
    EXPECT_EQ(f.scene->_cardYourList.size(), 8u);
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::BetweenTurns);

    // With the frame the tap took, the clock stands near 2.96 s after this step and near 3.02 s
    // after the next, on either side of the 3 s mark.
    f.headless.advance(0.99);
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::BetweenTurns);
    f.headless.advance(0.06);
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerHand);
}

// Of the hand, 21 has a partner in 22 and is raised by 10, while 11 has no card of its month on
// the field and stays down. The field cards fill slots 0 and 1, so slot 2 is the free one the
// discard must land on.
TEST(TurnFlow, UnmatchedHandCardIsDiscardedOntoTheFreeSlotAndTheDrawFollowsAt045) {
    TurnFixture f;
    f.lay({51, 52, 53}, {11, 21}, {61, 62}, {22, 31});
    Card* blinking = f.handCard(21);
    EXPECT_FLOAT_EQ(blinking->getPositionY(), match::kYourHandY + 10); // raised as a hint
    EXPECT_FLOAT_EQ(f.handCard(11)->getPositionY(), match::kYourHandY);
    EXPECT_GT(blinking->getWhiteSprite()->getNumberOfRunningActions(), 0);
    EXPECT_EQ(f.handCard(11)->getWhiteSprite()->getNumberOfRunningActions(), 0);
    const Vec2 freeSlot = f.scene->getFieldPosisionList()[2]->getPoint();
    EXPECT_AT(f.scene->getAkiPosition(), freeSlot);

    Random::shared().script({3}); // the discard's angle: -10
    f.logs.clear();
    f.touchHand(11);
    // The phase and both lists change at the touch itself, before the card has flown anywhere;
    // what follows checks that the picture catches up with them.
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerDraws);
    EXPECT_EQ(f.ids(f.scene->_cardYourList), std::vector<int>{21});
    EXPECT_EQ(f.ids(f.scene->_cardFieldList), (std::vector<int>{22, 31, 11}));
    EXPECT_TRUE(f.logs.contains("######### temp_card 11"));
    EXPECT_TRUE(played(f.audio, "se_throw.mp3"));
    EXPECT_EQ(blinking->getWhiteSprite()->getNumberOfRunningActions(), 0); // the hints stop

    // A touch while the card flies does nothing.
    f.touchHand(21);
    EXPECT_EQ(f.ids(f.scene->_cardYourList), std::vector<int>{21});

    f.headless.advance(0.42 - 1.0 / 60); // the tap took a frame
    Card* thrown = f.fieldCard(11);
    EXPECT_AT(thrown->getPosition(), freeSlot);
    EXPECT_FLOAT_EQ(thrown->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(thrown->getRotation(), -10);
    EXPECT_FALSE(f.logs.contains("##### nextCardPlayer 0"));
    // The next free slot was found as the card settled.
    EXPECT_AT(f.scene->getAkiPosition(), f.scene->getFieldPosisionList()[3]->getPoint());

    // Takes the clock from 0.42 s to 0.46 s, across the 0.45 s at which the draw is due. The field
    // holds three cards, too few to favour the draw, so the first stock card, 51, is turned; it
    // has no partner and joins the field.
    f.headless.advance(0.04);
    EXPECT_TRUE(f.logs.contains("##### nextCardPlayer 0"));
    EXPECT_TRUE(f.logs.contains("##### currentCard 51"));
    EXPECT_EQ(f.ids(f.scene->_cardFieldList), (std::vector<int>{22, 31, 11, 51}));

    // The drawn card, matching nothing, is thrown 0.4 s after it was turned, and the turn ends
    // 0.45 s later.
    f.headless.advance(0.8);
    // Drawn at 0.45 s, the card is thrown at 0.85 s and the turn ends at 1.30 s. The clock stands
    // at 1.26 s here and at 1.36 s after the next step.
    EXPECT_FALSE(f.logs.contains("#### turnFinish 4"));
    f.headless.advance(0.1);
    EXPECT_TRUE(f.logs.contains("#### turnFinish 4"));
    EXPECT_TRUE(f.logs.contains("#### turnChange 4"));
    EXPECT_TRUE(f.scene->state().computerMoving());
}

TEST(TurnFlow, SingleMatchCapturesBothCardsAndFollowsUpAtHalfASecond) {
    TurnFixture f;
    f.lay({51, 52}, {11, 21}, {61, 62}, {22, 31});
    // Read before the touch, because fieldCard searches the field list and finds nothing for 22
    // once it is captured.
    const Vec2 target = f.fieldCard(22)->getPosition();
    f.logs.clear();
    f.touchHand(21);
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerDraws);
    EXPECT_EQ(f.scene->getCurrentCard()->getCardIdNo(), 21);
    EXPECT_EQ(f.scene->getTargetCard()->getCardIdNo(), 22);
    EXPECT_EQ(f.ids(f.scene->_cardFieldList), std::vector<int>{31});
    // The played card goes in first and the field card after it. Both are plain cards, so they
    // also land in the pile for rank 1, and the list of the current capture is empty again by the
    // time the touch returns.
    EXPECT_EQ(f.ids(f.scene->_cardYourGetList), (std::vector<int>{21, 22}));
    EXPECT_EQ(f.ids(f.scene->_cardYour_1_List), (std::vector<int>{21, 22}));
    EXPECT_TRUE(f.scene->_cardNowGetList.empty());

    f.headless.advance(0.05);
    EXPECT_FALSE(played(f.audio, "se_slap.mp3"));
    f.headless.advance(0.1);
    EXPECT_TRUE(played(f.audio, "se_slap.mp3"));
    EXPECT_AT(f.scene->getCurrentCard()->getPosition(), target);
    // Brings the time since the touch to about 0.47 s, short of the half second at which the draw
    // follows; the next step passes it.
    f.headless.advance(0.32);
    EXPECT_FALSE(f.logs.contains("##### nextCardPlayer 0"));
    f.headless.advance(0.04);
    EXPECT_TRUE(f.logs.contains("##### nextCardPlayer 0"));
    // Vibration is switched on in the fixture, so the zero shows that a capture forming no yaku
    // does not vibrate.
    EXPECT_EQ(vibes(f.host), 0);
}

TEST(TurnFlow, TwoMatchesWaitForTheTouchedFieldCard) {
    TurnFixture f;
    f.lay({51, 52}, {11}, {61, 62}, {12, 13, 21});
    f.touchHand(11);
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerChoosesPlayed);
    // While the choice is open the played card is in neither the hand nor the field, and the field
    // keeps both candidates, 12 and 13.
    EXPECT_TRUE(f.scene->_cardYourList.empty());
    EXPECT_EQ(f.ids(f.scene->_cardFieldList), (std::vector<int>{12, 13, 21}));

    // Another month, or the bare table: nothing.
    f.touchField(21);
    f.headless.tap({10, 200});
    // Two seconds is far more than any delay of a normal capture, so this also shows that the
    // choice does not time out.
    f.headless.advance(2);
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerChoosesPlayed);
    EXPECT_EQ(f.ids(f.scene->_cardFieldList), (std::vector<int>{12, 13, 21}));

    f.touchField(12);
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerDraws);
    EXPECT_EQ(f.scene->getTargetCard()->getCardIdNo(), 12);
    EXPECT_EQ(f.ids(f.scene->_cardFieldList), (std::vector<int>{13, 21}));
    EXPECT_EQ(f.ids(f.scene->_cardYourGetList), (std::vector<int>{11, 12}));
    // A capture takes a card off the field but not its slot: the table keeps its twelve places.
    EXPECT_EQ(f.scene->getFieldPosisionList().size(), 12u);
}

// Runs with the two cards in either order, so that the result can be put down to the place in the
// field list and not to the card number.
TEST(TurnFlow, OverlappingMatchesGiveTheLaterFieldCardOnly) {
    for (const std::vector<int>& order : {std::vector<int>{12, 13}, std::vector<int>{13, 12}}) {
        TurnFixture f;
        f.lay({51, 52}, {11}, {61, 62}, order);
        // The second card lies half over the first.
        Card* first = f.scene->_cardFieldList[0];
        Card* second = f.scene->_cardFieldList[1];
        second->setPosition(first->getPosition() + Vec2{8, 8});
        f.touchHand(11);
        ASSERT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerChoosesPlayed);
        // Aimed by hand at a spot both cards cover, which touchField would avoid. The later card
        // must take the touch, and the earlier one must stay on the field, so that one touch
        // captures a single pair.
        f.headless.tap(first->getPosition() + Vec2{4, 4});
        EXPECT_EQ(f.scene->getTargetCard()->getCardIdNo(), order[1]);
        EXPECT_EQ(f.ids(f.scene->_cardFieldList), std::vector<int>{order[0]});
        EXPECT_EQ(f.scene->_cardYourGetList.size(), 2u);
    }
}

TEST(TurnFlow, DrawnCardWithTwoMatchesWaitsForThePlayer) {
    TurnFixture f;
    f.lay({53, 54, 71}, {21, 31}, {61, 62}, {22, 51, 52});
    f.touchHand(21);
    // Playing 21 takes 22 at once, which leaves 51 and 52 on the field. The draw at half a second
    // then turns 53, the first stock card, and finds both of them.
    f.headless.advance(0.6); // capture, then the draw of 53: two matches on the field
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerChoosesDrawn);
    EXPECT_EQ(f.scene->getCurrentCard()->getCardIdNo(), 53);
    f.headless.advance(5);
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerChoosesDrawn);
    EXPECT_FALSE(f.logs.contains("#### turnFinish 2"));

    // A hand card cannot be played now.
    f.touchHand(31);
    EXPECT_EQ(f.scene->_cardYourList.size(), 1u);

    f.touchField(52);
    // The choice for a drawn card ends the turn, where the choice for a played card leads on to
    // the draw. The captured list therefore holds the hand pair 21, 22 and then the drawn pair 53,
    // 52.
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::TurnOver);
    EXPECT_EQ(f.ids(f.scene->_cardYourGetList), (std::vector<int>{21, 22, 53, 52}));
    EXPECT_EQ(f.ids(f.scene->_cardFieldList), std::vector<int>{51});
    f.headless.advance(0.55);
    EXPECT_TRUE(f.logs.contains("#### turnFinish 1"));
}

// The player already holds 64 and 74, so taking 101 with 104 completes boar, deer and butterflies.
// The run with vibration off must differ in the vibration count and in nothing else.
TEST(TurnFlow, CaptureFormingAYakuBurstsSlapsAndVibrates) {
    for (bool vibe : {true, false}) {
        TurnFixture f;
        // Describes a single 40 by 30 frame under the name the burst asks for. It is written to
        // the test's own folder and loaded before the capture, since the burst is made during the
        // touch.
        ValueMap frame{{"frame", "{{0,0},{40,30}}"},
                       {"offset", "{0,0}"},
                       {"rotated", false},
                       {"sourceColorRect", "{{0,0},{40,30}}"},
                       {"sourceSize", "{40,30}"}};
        ValueMap meta{{"format", 2}, {"textureFileName", "cardTexture1.png"}};
        writeFileAtomically((f.writable / "burst.plist").string(),
                            plist::serialize(Value(ValueMap{{"frames", ValueMap{{"shuuchusen.png", frame}}},
                                                            {"metadata", meta}})));
        FileUtils::shared().addSearchPath(f.writable.string());
        SpriteFrameCache::shared().addSpriteFramesWithFile("burst.plist");

        f.scene->_enable_vibe = vibe;
        f.captured(true, {64, 74});
        f.lay({51, 52}, {104, 11}, {61, 62}, {101, 31});
        const Vec2 target = f.fieldCard(101)->getPosition();
        f.logs.clear();
        f.touchHand(104);
        // The owning pointer keeps the node alive after the scene lets go of it, so that its
        // missing parent can still be read at the end.
        Ptr<Node> burst;
        for (const auto& c : f.scene->getChildren())
            if (c->getLocalZOrder() == 140 && !dynamic_cast<Card*>(c.get())) burst = c;
        ASSERT_NE(burst, nullptr);
        EXPECT_AT(burst->getPosition(), (target + Vec2{0, 25}));
        EXPECT_EQ(burst->getOpacity(), 0);

        f.headless.advance(0.4);
        EXPECT_TRUE(played(f.audio, "se_slap2.mp3"));
        EXPECT_FALSE(played(f.audio, "se_slap.mp3"));
        EXPECT_EQ(vibes(f.host), 0);
        f.headless.advance(0.1);
        EXPECT_EQ(vibes(f.host), vibe ? 1 : 0);
        // At about 0.7 s a plain capture would already have drawn. The burst holds the follow-up
        // back, and it comes within the next 0.06 s.
        f.headless.advance(0.2);
        EXPECT_FALSE(f.logs.contains("##### nextCardPlayer 0"));
        f.headless.advance(0.06);
        EXPECT_TRUE(f.logs.contains("##### nextCardPlayer 0"));
        EXPECT_EQ(burst->getParent(), nullptr); // gone after its flash
    }
}

TEST(TurnFlow, CapturingCard123MaySetTheLuckyFlag) {
    struct Case {
        int charNo;
        int flagBefore; // this round's flag; the store holds what startGame left: flag - 1, at least 0
        // The first number feeds the round's own generator and the second the shared one. Where
        // the opponent brings no lucky draw, the first number stays unused.
        std::vector<uint32_t> script;
        // The round's flag and the stored one after the capture. For opponent 9 with a flag of 2,
        // the store begins at 1, the draw of 0 hits, and both end at 1.
        int flag, stored;
        uint64_t draws; // the lucky draw, if any, and the capture's angle
    };
    const Case cases[] = {
        {9, 0, {0, 0}, 1, 1, 2},
        {27, 0, {4, 0}, 0, 0, 2},
        {16, 0, {10, 0}, 1, 1, 2},
        {20, 0, {3, 0}, 0, 0, 2},
        {15, 0, {0, 0}, 0, 0, 1},
        {5, 0, {0, 0}, 0, 0, 1},
        // In a lucky round the store takes this round's flag back, whatever the draw gave:
        // opponent 5 draws nothing, opponent 9 misses its draw.
        {5, 1, {0, 0}, 1, 1, 1},
        {9, 1, {1, 0}, 1, 1, 2},
        {9, 2, {0, 0}, 1, 1, 2},
    };
    for (const Case& c : cases) {
        TurnFixture f;
        f.scene->roundState().charNo = c.charNo;
        f.lay({51, 52}, {123, 11}, {61, 62}, {121, 31});
        f.scene->roundState().torimo = c.flagBefore;
        progress::set(keys::kTorimoFlg, std::max(0, c.flagBefore - 1));
        // The lucky draw is the rules', the capture's angle the animation's.
        f.scene->roundState().random.script({c.script[0]});
        // Scripted after the table is laid and right before the touch. A script starts the count
        // of draws afresh, so the sum below covers this capture alone.
        Random::shared().script({c.script[1]});
        f.touchHand(123);
        // Adding up both generators tells a missed lucky draw from none at all: opponent 27 misses
        // with 4 and has taken two numbers, opponent 15 has taken one, for the angle.
        EXPECT_EQ(f.scene->state().random.drawsTaken() + Random::shared().drawsTaken(), c.draws) << c.charNo;
        EXPECT_EQ(f.scene->roundState().torimo, c.flag) << c.charNo << " " << c.flagBefore;
        EXPECT_EQ(progress::get(keys::kTorimoFlg), c.stored) << c.charNo << " " << c.flagBefore;
    }
}

TEST(TurnFlow, TouchLeftHangingWhenTheTableWentOffDoesNotBlockTheNext) {
    TurnFixture f;
    f.lay({51, 52}, {11, 21}, {61, 62}, {22, 31});
    const Vec2 onCard = f.handCard(11)->getPosition();
    // The touch begins while the table listens and ends while it does not, so the release plays no
    // card and the hand still holds two.
    f.headless.touchBegan(onCard);
    f.headless.frame(1.0 / 60);
    f.scene->setTouchEnabled(false); // an overlay came up under the finger
    f.headless.touchEnded(onCard);
    f.headless.frame(1.0 / 60);
    EXPECT_EQ(f.scene->_cardYourList.size(), 2u);
    f.scene->setTouchEnabled(true);
    // Plays 21 and leaves 11, the card the finger had been on, so nothing of the broken touch
    // carries over into the next one.
    f.touchHand(21);
    EXPECT_EQ(f.ids(f.scene->_cardYourList), std::vector<int>{11});
}

// The opponent and the flag match a case in which the player could win the flag, but here the
// computer takes the card. Its 123 has 121 on the field, while 62 has no partner, so 123 is the
// card that captures.
TEST(TurnFlow, ComputerCapturing123ClearsTheLuckyFlag) {
    TurnFixture f;
    f.scene->roundState().charNo = 9;
    f.lay({51, 52}, {11}, {123, 62}, {121, 31});
    f.scene->roundState().torimo = 1;
    progress::set(keys::kTorimoFlg, 1);
    f.scene->roundState().phase = match::Phase::BetweenTurns; // the player's turn is over
    f.scene->turnChange();
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::ComputerPlayedLands);
    // A touch in the computer's turn, even on its card, does nothing.
    f.touchHand(11);
    f.headless.tap(f.scene->getCurrentCard()->getPosition());
    EXPECT_EQ(f.scene->_cardYourList.size(), 1u);
    // The computer's capture is booked when its card lands, not when the turn starts, so the lists
    // and both flags are read after the flight.
    f.headless.advance(0.55);
    EXPECT_EQ(f.ids(f.scene->_cardEnemyGetList), (std::vector<int>{123, 121}));
    EXPECT_EQ(f.scene->roundState().torimo, 0);
    EXPECT_EQ(progress::get(keys::kTorimoFlg), 0);
}

TEST(TurnFlow, PlayerDrawIsFavouredWhereTheRulesSay) {
    struct Case {
        const char* what;
        match::PlayerDrawSetup setup;
        std::vector<uint32_t> script;
        bool favoured;
        // How many random numbers the decision may use. Two paths can give the same answer, and
        // the count shows which was taken: a full field is favoured without drawing, a mid field
        // by one draw.
        uint64_t draws;
    };
    using S = match::PlayerDrawSetup;
    // The setups differ by little, to pin down the limits. At level 3 a field of five draws, and
    // at level 5 it does not. For a poor player, 31 on the other side brings a draw and 30 does
    // not.
    const Case cases[] = {
        {"full field", S{3, 9, false, false, 20, 10}, {}, true, 0},
        {"mid field, hit", S{3, 5, false, false, 20, 10}, {5}, true, 1},
        {"mid field, miss", S{3, 5, false, false, 20, 10}, {1}, false, 1},
        {"mid field, koikoi bonus", S{3, 5, true, false, 20, 10}, {1}, true, 1},
        {"mid field, lucky", S{3, 5, false, true, 20, 10}, {1}, true, 1},
        {"low level odds 1 in 3", S{1, 5, false, false, 20, 10}, {3}, true, 1},
        {"high level odds 1 in 10", S{11, 4, false, false, 20, 10}, {5}, false, 1},
        {"small field, no flag", S{3, 2, false, false, 20, 10}, {}, false, 0},
        {"small field, koikoi, even", S{3, 2, true, false, 20, 10}, {4}, true, 1},
        {"small field, lucky, odd", S{3, 2, false, true, 20, 10}, {7}, false, 1},
        {"level 5 threshold 5", S{5, 5, false, false, 20, 10}, {}, false, 0},
        {"poor player helped", S{3, 2, false, false, 4, 31}, {0}, true, 1},
        {"poor player not helped", S{3, 2, false, false, 4, 31}, {1}, false, 1},
        {"rich opponent needed", S{3, 2, false, false, 4, 30}, {}, false, 0},
    };
    for (const Case& c : cases) {
        Random::shared().script(c.script);
        EXPECT_EQ(match::playerDrawFavoured(c.setup, Random::shared()), c.favoured) << c.what;
        EXPECT_EQ(Random::shared().drawsTaken(), c.draws) << c.what;
    }
    // 51 has no partner on the field and 31 pairs with 33, so the search stops at index 1 although
    // 22 and 32 would match too. With no match at all, as below, the answer is 0, the first stock
    // card.
    EXPECT_EQ(match::favouredPlayerDrawIndex({51, 31, 22, 32}, {33, 21}), 1u);
    EXPECT_EQ(match::favouredPlayerDrawIndex({51, 61}, {33, 21}), 0u);
}

TEST(TurnFlow, FavouredPlayerDrawTakesTheFirstStockCardWithAMatch) {
    TurnFixture f;
    f.lay({51, 52, 71, 81}, {11, 21}, {61, 62}, {72, 82, 91, 92, 101, 102, 111, 112, 121});
    // 11 finds no partner and becomes the tenth field card. In the stock 51 and 52 match nothing
    // and 71 pairs with 72, so the draw takes the third card and the rest keep their order.
    f.touchHand(11); // nine cards then ten: always favoured
    f.headless.advance(0.5);
    EXPECT_TRUE(f.logs.contains("#####  オマケ 0"));
    EXPECT_EQ(f.scene->getCurrentCard()->getCardIdNo(), 71);
    EXPECT_EQ(f.ids(f.scene->_cardAllList), (std::vector<int>{51, 52, 81}));
}

namespace {

// Plays the round dealt by startGame to its end by touches only: the first hand card each turn,
// the last of two matching field cards, koi-koi on the first choice and agari on the next.
// Returns the round result, or 0 for a drawn round once the next round has been dealt.
int playRoundByTouches(TurnFixture& f) {
    bool called = false;
    bool drawn = false;
    // Bounds the round at 4000 steps of 0.05 s, 200 s of table time, so that a stuck round fails
    // instead of hanging.
    for (int step = 0; step < 4000; ++step) {
        TurnScene& s = *f.scene;
        if (s.child<ScoreLayer>()) return s.getRoundResult();
        // The sound stays in the record once played, so the flag makes sure the hands and the
        // stock are checked a single time, before the next deal fills them again.
        if (!drawn && played(f.audio, "se_taiko2.mp3")) {
            drawn = true;
            // Drawn right after the computer's eighth turn: both hands played out, eight in stock.
            EXPECT_TRUE(s._cardYourList.empty());
            EXPECT_TRUE(s._cardEnemyList.empty());
            EXPECT_EQ(s._cardAllList.size(), 8u);
        }
        if (drawn && s.getTurnPhase() == match::Phase::PlayerHand) return 0;
        if (s.child<KoikoiLayer>()) {
            // The choice layer is handled before the phase. A quarter of the way across is
            // koi-koi, three quarters is agari.
            f.headless.tap(DimensionUtils::convertPointBaseRatioWithoutFooter(called ? 0.75f : 0.25f, 0.5f));
            called = true;
        } else if (s.getTurnPhase() == match::Phase::PlayerHand && !drawn) {
            // Every card of the round lies in exactly one list at the start of a player's turn.
            std::set<int> seen;
            size_t total = 0;
            for (const CardList* list :
                 {&s._cardAllList, &s._cardYourList, &s._cardEnemyList, &s._cardFieldList,
                  &s._cardYour_1_List, &s._cardYour_20_List, &s._cardEnemy_1_List, &s._cardEnemy_10_List,
                  &s._cardEnemy_20_List, &s._cardYour_10_List})
                for (const auto& c : *list) {
                    seen.insert(c->getCardIdNo());
                    ++total;
                }
            // Compares distinct ids with entries, so a card in two lists shows up as a difference.
            // The get lists are left out, as their cards are in the piles already.
            EXPECT_EQ(seen.size(), total);
            f.touchHand(s._cardYourList.front()->getCardIdNo());
        } else if (s.getTurnPhase() == match::Phase::PlayerChoosesPlayed || s.getTurnPhase() == match::Phase::PlayerChoosesDrawn) {
            const match::IdList matches = s.round().matchesOf(s.getCurrentCard()->getCardIdNo());
            f.touchField(matches.back());
        }
        f.headless.advance(0.05);
    }
    ADD_FAILURE() << "the round did not end";
    return -1;
}

} // namespace

TEST(WholeRound, PlaysToItsEndByTouchesOnly) {
    std::set<int> outcomes;
    // Stops as soon as three different results have been seen, and gives up after 30 seeds.
    for (uint64_t seed = 1; seed <= 30 && outcomes.size() < 3; ++seed) {
        TurnFixture f;
        // Seeds the round's own generator before the deal, so that a seed named in a failure can
        // be played again.
        f.scene->roundState().random.seed(seed);
        f.scene->startGame();
        const int result = playRoundByTouches(f);
        ASSERT_GE(result, 0) << seed;
        outcomes.insert(result);
        if (result == 0) {
            // A drawn round is reported after the next deal, hence the full hand. A won or lost
            // one ends under the score layer, with the table no longer taking touches.
            EXPECT_EQ(f.scene->_cardYourList.size(), 8u) << seed;
        } else {
            EXPECT_FALSE(f.scene->isTouchEnabled()) << seed;
        }
    }
    // Won, lost and drawn rounds all come up among the seeds.
    EXPECT_EQ(outcomes, (std::set<int>{0, 1, 2}));
}
