// The presentation after the settlement: rows, the purse counting, the experience counting and
// the level-up notice.
#include <algorithm>

#include "results/experience.h"
#include "results_fixture.h"

using namespace yume;

namespace {

// The distinct values a label showed, in order, frame by frame until `done`.
template <class F> std::vector<std::string> watch(ResultsTest& t, ScoreLayer& layer, int tag, F done) {
    std::vector<std::string> seen;
    // The text is read before done() is asked, so the value on the closing frame is recorded too.
    t.runUntil([&] {
        const std::string now = ResultsTest::text(&layer, tag);
        if (now != "<none>" && (seen.empty() || seen.back() != now)) seen.push_back(now);
        return done();
    });
    return seen;
}

// Counts down with both ends included: ptCount(300, 250) gives 51 texts. A `from` below `to` gives
// none.
std::vector<std::string> ptCount(int from, int to) {
    std::vector<std::string> v;
    for (int i = from; i >= to; --i)
        v.push_back(std::to_string(i) + " pt");
    return v;
}

} // namespace

TEST_F(ResultsTest, RowsThenPursesThenExperienceEachWithItsSound) {
    store("char_no", 12);
    store("char_name", "白露");
    store("hero_hp", 30);
    match->exp = 3;
    auto layer = showScore();
    ASSERT_TRUE(runToEnd(*layer));

    std::vector<std::string> texts;
    // Takes only labels that are direct children of the overlay, in child order, so the list
    // checks the order of the rows as well as their text.
    for (const auto& child : layer->getChildren())
        if (auto* label = dynamic_cast<Label*>(child.get())) texts.push_back(label->getString());
    const std::vector<std::string> want = {"あなたがあがりました。",
                                           "三光",
                                           "5文",
                                           "かす",
                                           "1文",
                                           "合計",
                                           "6文",
                                           "白露",
                                           "24文",
                                           "あなた",
                                           "20文",
                                           "獲得経験値",
                                           "3 pt", // what was earned, after the count
                                           "次のレベルまで",
                                           "197 pt"};
    EXPECT_EQ(texts, want);

    // Yaku, yaku, total, purses, experience; six purse steps (30 down to 24), three experience steps.
    const std::vector<std::string> played = audio->effectsPlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "se_tsutsumi.mp3"), 5);
    EXPECT_EQ(std::count(played.begin(), played.end(), "se_counter.mp3"), 6 + 3);
    EXPECT_EQ(played.front(), "se_tsutsumi.mp3");
    EXPECT_TRUE(layer->getButton(ScoreLayer::kTagContinue)->isVisible());
    EXPECT_TRUE(layer->getButton(ScoreLayer::kTagLeave)->isVisible());
    // The opponent still holds 24, so the match goes on and the two buttons for that case take the
    // place of finish.
    EXPECT_FALSE(layer->getButton(ScoreLayer::kTagFinish)->isVisible());
}

TEST_F(ResultsTest, TheOpponentsPurseLabelStopsCountingAtZero) {
    store("hero_hp", 4);
    auto layer = showScore();
    const auto seen =
        watch(*this, *layer, ScoreLayer::kTagHeroHp, [&] { return layer->getCountingState() != 0; });
    // The round costs 6 but the purse holds 4. The label halts at 0 while the settlement keeps the
    // real difference, 4 - 6 = -2.
    EXPECT_EQ(seen, (std::vector<std::string>{"4文", "3文", "2文", "1文", "0文"}));
    EXPECT_EQ(layer->getSettlement().heroAfter, -2);
}

TEST_F(ResultsTest, LevelOneEarning250CountsIntoLevelTwoAndRefillsThePurse) {
    store("char_no", 12);
    store("hero_hp", 30);
    store("player_hp", 14);
    match->exp = 250;
    auto layer = showScore();
    // These values are on disk before the count is watched, so closing the game during the
    // presentation loses nothing; the labels only replay a settlement already made.
    EXPECT_EQ(onDisk("player_level"), 2);
    // Level 1 asks for 200 and level 2 for 300: 200 - 250 leaves -50, and adding 300 gives 250.
    EXPECT_EQ(onDisk("exp_remain_pt"), 250);
    EXPECT_EQ(onDisk("player_hp"), 21) << "the refill is stored with the settlement";

    // The close menu arrives with the notice, after the counting, so the watch covers the whole
    // count.
    const auto seen =
        watch(*this, *layer, ScoreLayer::kTagExpRemain, [&] { return layer->getCloseMenu() != nullptr; });
    // 200 down to 1, then the count wraps into level 2's 300 and ends at 250.
    std::vector<std::string> want = ptCount(200, 1);
    const auto tail = ptCount(300, 250);
    want.insert(want.end(), tail.begin(), tail.end());
    EXPECT_EQ(seen, want);
    EXPECT_EQ(text(layer.get(), ScoreLayer::kTagExpEarned), "250 pt") << "the line says what was earned";

    // The notice: no more touches on the overlay, the purse label red with the new purse.
    ASSERT_TRUE(layer->getLevelUpNotice());
    EXPECT_TRUE(layer->getLevelUpNotice()->isVisible());
    // With touches on the overlay off, the notice can only be dismissed through its own close
    // menu.
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_EQ(audio->effectsPlayed().back(), "se_yaku.mp3");
    auto* purse = dynamic_cast<Label*>(layer->getChildByTag(ScoreLayer::kTagPlayerHp));
    EXPECT_EQ(purse->getString(), "21文");
    EXPECT_EQ(purse->getColor(), (Color3B{255, 0, 0}));
    // The buttons of the round stay hidden until the notice is closed, and the checks after the
    // tap expect them back.
    EXPECT_FALSE(layer->getButton(ScoreLayer::kTagShare)->isVisible());

    headless.advance(0.2);
    tapOn(layer->getCloseMenu()->getChildren().front().get());
    EXPECT_FALSE(layer->getLevelUpNotice()->isVisible());
    EXPECT_FALSE(layer->getCloseMenu());
    EXPECT_FALSE(layer->isLevelUpPending());
    EXPECT_EQ(audio->effectsPlayed().back(), "se_tap.mp3");
    EXPECT_TRUE(layer->getButton(ScoreLayer::kTagShare)->isVisible());
    EXPECT_TRUE(layer->getButton(ScoreLayer::kTagContinue)->isVisible());
}

TEST_F(ResultsTest, ATouchDuringTheCountingJumpsToTheEndAndTheNoticeStillFollows) {
    store("hero_hp", 30);
    match->exp = 250;
    auto layer = showScore();
    // 150 is 50 steps into a count of 250, well before the wrap into level 2, so the jump has to
    // cross the level change.
    ASSERT_TRUE(runUntil([&] { return text(layer.get(), ScoreLayer::kTagExpRemain) == "150 pt"; }));
    // The touch lands on the overlay and not on a button; one frame later both labels must hold
    // their final values.
    headless.tap({160, 400});
    headless.frame(1.0 / 60);
    EXPECT_EQ(text(layer.get(), ScoreLayer::kTagExpEarned), "250 pt");
    EXPECT_EQ(text(layer.get(), ScoreLayer::kTagExpRemain), "250 pt");
    // Skipping the count must not skip the notice, which has to come within the shorter limit
    // passed here.
    EXPECT_TRUE(runUntil([&] { return layer->getCloseMenu() != nullptr; }, 1));
}

TEST_F(ResultsTest, ExperienceSettlementByOpponentAndRemainder) {
    struct Case {
        int charNo, level, remain, exp; // remain 0: none stored
        int wantEarned, wantLevel, wantRemain;
        bool levelUp;
    };
    // Opponent 42 multiplies by five, 30 to 150, and 500 - 150 leaves 350; 40 and 41 double it to
    // 60, leaving 440. In the surplus case 50 - 3000 + 2500 = -450 at level 9. The next round
    // earns 0, yet -450 + 3000 = 2550 makes level 10.
    const Case cases[] = {
        {12, 1, 0, 250, 250, 2, 250, true}, // 200 + 300 - 250
        {12, 1, 0, 200, 200, 2, 300, true}, // exactly the remainder: the whole next level
        {12, 1, 0, 199, 199, 1, 1, false},        {42, 3, 0, 30, 150, 3, 350, false}, // five times against 42
        {40, 3, 0, 30, 60, 3, 440, false},        {41, 3, 0, 30, 60, 3, 440, false},
        {12, 8, 50, 3000, 3000, 9, -450, true}, // at most one level: the surplus stays owed
        {12, 9, -450, 0, 0, 10, 2550, true},    // and the next round levels up whatever it earns
        {12, 499, 10, 10, 10, 500, 200000, true},
    };
    for (const Case& c : cases) {
        // Names the case in a failure by opponent and points: opponent 42 with 30 points reads
        // 420030.
        SCOPED_TRACE(c.charNo * 10000 + c.exp);
        // Both the store in memory and its file have to go, or a case with no remainder of its own
        // would pick up the one the last case left.
        UserDefault::reset();
        std::filesystem::remove(res.dir / "writable" / "UserDefault.plist");
        store("player_level", c.level);
        if (c.remain) store("exp_remain_pt", c.remain);
        const results::ExperienceGain gain = results::settleExperience(c.exp, c.charNo);
        EXPECT_EQ(gain.earned, c.wantEarned);
        EXPECT_EQ(gain.level, c.wantLevel);
        EXPECT_EQ(gain.remainAfter, c.wantRemain);
        EXPECT_EQ(gain.levelUp, c.levelUp);
        EXPECT_EQ(gain.bonusOpponent, c.charNo >= 40);
        // The function stores its result itself; the caller only gets a copy to show.
        EXPECT_EQ(UserDefault::shared().getIntegerForKey("exp_remain_pt"), c.wantRemain);
        EXPECT_EQ(UserDefault::shared().getIntegerForKey("player_level"), c.wantLevel);
    }
}

TEST_F(ResultsTest, TheBonusOpponentsExperienceIsShownInRed) {
    store("char_no", 42);
    store("hero_hp", 30);
    match->exp = 30;
    auto layer = showScore();
    // Stops as soon as the counting begins, when the label shows the full amount, 30 x 5 = 150.
    ASSERT_TRUE(runUntil([&] { return layer->getCountingState() != 0; }));
    auto* earned = dynamic_cast<Label*>(layer->getChildByTag(ScoreLayer::kTagExpEarned));
    ASSERT_TRUE(earned);
    EXPECT_EQ(earned->getString(), "150 pt");
    EXPECT_EQ(earned->getColor(), (Color3B{255, 0, 0}));
}

TEST_F(ResultsTest, ALostRoundLevelsUpButRefillsOnlyAPurseThatStillHoldsMon) {
    struct Case {
        int purse, points;
        int wantPurse;
        bool over;
    };
    // The refill depends on what is left after paying: 20 - 5 = 15 is above zero and becomes 21,
    // while 5 - 5 = 0 and 3 - 6 = -3 end the match and stay as they are.
    for (const Case& c : {Case{20, 5, 21, false}, Case{5, 5, 0, true}, Case{3, 6, -3, true}}) {
        SCOPED_TRACE(c.purse);
        UserDefault::reset();
        std::filesystem::remove(res.dir / "writable" / "UserDefault.plist");
        store("player_hp", c.purse);
        match->result = 2;
        match->yaku = {{"猪鹿蝶"}, {std::to_string(c.points) + "文"}, c.points};
        // 300 points pass level 1's 200 in each case, so a level is gained even where the match is
        // lost.
        match->exp = 300;
        auto layer = showScore();
        EXPECT_EQ(onDisk("player_level"), 2);
        EXPECT_EQ(onDisk("player_hp"), c.wantPurse);
        EXPECT_EQ(layer->getSettlement().matchOver(), c.over);
        ASSERT_TRUE(runUntil([&] { return layer->getCloseMenu() != nullptr; }));
        auto* purse = dynamic_cast<Label*>(layer->getChildByTag(ScoreLayer::kTagPlayerHp));
        // Red marks a refilled purse, so it must not appear when the match is over, although the
        // level-up notice does.
        EXPECT_EQ(purse->getColor() == (Color3B{255, 0, 0}), !c.over);
        // The label shows 0 for a purse of -3; the disk keeps the negative value.
        EXPECT_EQ(purse->getString(), std::to_string(std::max(c.wantPurse, 0)) + "文");
        // Taken off its parent so that the next case does not start with this overlay still in
        // place.
        layer->removeFromParent();
    }
}
