/*
 * Drives a headless GameScene with hand-laid cards to the end of a turn or round, then checks the
 * koi-koi decision, the change of turn or the result that follows, and what reaches the disk on
 * the way. Two fixtures bring the match to the decision, one for each side; a test then taps a
 * button or fixes the computer's choice and moves the clock on in small steps. Expectations
 * therefore depend on the scene's animation times. One table test calls the bonus rule directly,
 * without a scene.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/dimension_utils.h"
#include "app/scene_manager.h"
#include "match/round/draw_rules.h"
#include "match/save_file.h"
#include "turn_fixture.h"
#include "results/score_layer.h"

using namespace yume;
namespace keys = progress::keys;

namespace {

// The recording is searched whole, so a hit tells that the effect was played at some point, not
// when or how often.
bool played(const RecordingAudio& audio, const std::string& name) {
    auto e = audio.effectsPlayed();
    return std::ranges::find(e, name) != e.end();
}

// Taps go by position, so these two points must stay on the buttons KoikoiLayer lays out: こいこい a
// quarter of the way across, あがり three quarters.
Vec2 koikoiButton() {
    return DimensionUtils::convertPointBaseRatioWithoutFooter(0.25f, 0.5f);
}
Vec2 agariButton() {
    return DimensionUtils::convertPointBaseRatioWithoutFooter(0.75f, 0.5f);
}

// The player forms 猪鹿蝶 with the butterflies of 104, draws 51 onto the field, and the turn
// ends: the decision comes after the announcement. `hand` follows 104 in the hand.
struct YakuTurn : TurnFixture {
    // With the default `rest` the player still holds 11 after playing 104, so the question is
    // asked; with an empty one the hand runs out and the round is won without it. The mood sprite
    // starts at opacity 0 so that a later 255 shows the scene raised it.
    explicit YakuTurn(std::vector<int> rest = {11}) {
        scene->_moodBackground = Sprite::create();
        scene->_moodBackground->setOpacity(0);
        scene->addChild(scene->_moodBackground, 3);
        captured(true, {64, 74});
        std::vector<int> hand{104};
        hand.insert(hand.end(), rest.begin(), rest.end());
        lay({51, 52, 53}, hand, {61, 62}, {101, 31});
        touchHand(104);
        // Capture 0.75 s, the draw thrown 0.4 + 0.45 s later, then 2.0 s of announcement.
        headless.advance(1.65);
        // The capture and the draw end at 0.75 + 0.4 + 0.45 = 1.6 s, so 1.65 s falls 0.05 s into
        // the announcement: the turn is finished but the question is not up yet.
        EXPECT_TRUE(logs.contains("#### turnFinish 2"));
        EXPECT_EQ(scene->child<KoikoiLayer>(), nullptr);
        headless.advance(2.0);
    }
};

// The computer forms 猪鹿蝶 in its turn; advanced to just before its decision.
struct EnemyYakuTurn : TurnFixture {
    EnemyYakuTurn() {
        scene->roundState().charNo = 7;
        captured(false, {64, 74});
        lay({51, 52, 53}, {11, 21}, {104, 121}, {101, 31});
        scene->roundState().phase = match::Phase::BetweenTurns; // the player's turn is over
        scene->turnChange();
        // Stopping here leaves a test room to script the draw or set bigYaku; the next 0.2 s bring
        // the decision.
        headless.advance(4.0);
        EXPECT_TRUE(logs.contains("#### turnFinish 2"));
    }
};

} // namespace

TEST(KoikoiBonuses, CallsSetAndClearBothSidesDrawBonuses) {
    using B = match::DrawBonuses;
    struct Case {
        const char* what;
        B now;
        bool playerCalled;
        int charNo;
        bool catchUp;
        std::vector<uint32_t> script;
        B after;
        uint64_t draws;
    };
    // Both pairs read {player, enemy}. A hit gives the caller its bonus, but whether the other
    // side loses its own depends on the opponent: with charNo 11 {true, false} becomes {true,
    // true}, with 31 it becomes {false, true}. Catching up turns even a miss into {false, true},
    // though the draw is still taken.
    const Case cases[] = {
        {"player's call, hit", {false, true}, true, 5, false, {10}, {true, false}, 1},
        {"player's call, miss", {false, true}, true, 5, false, {3}, {false, true}, 1},
        {"weak opponent's call changes nothing", {true, false}, false, 10, true, {}, {true, false}, 0},
        {"opponent's call, hit", {true, false}, false, 11, false, {16}, {true, true}, 1},
        {"strong opponent's hit clears the player's", {true, false}, false, 31, false, {0}, {false, true}, 1},
        {"opponent's miss, catching up", {true, false}, false, 12, true, {1}, {false, true}, 1},
        {"opponent's miss", {true, false}, false, 12, false, {1}, {true, false}, 1},
    };
    for (const Case& c : cases) {
        // Scripting also has to start the draw count afresh, since `draws` is the count for one
        // case; the weak opponent's 0 shows that its call takes no value at all.
        Random::shared().script(c.script);
        const B got = match::bonusesAfterKoikoi(c.now, c.playerCalled, c.charNo, c.catchUp, Random::shared());
        EXPECT_EQ(got.player, c.after.player) << c.what;
        EXPECT_EQ(got.enemy, c.after.enemy) << c.what;
        EXPECT_EQ(Random::shared().drawsTaken(), c.draws) << c.what;
    }
}

TEST(KoikoiChoice, LayerTakesEveryTouchAndShowsBothSides) {
    YakuTurn f;
    KoikoiLayer* layer = f.scene->child<KoikoiLayer>();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 200);
    EXPECT_FALSE(f.scene->isTouchEnabled());
    EXPECT_EQ(layer->getTouchPriority(), -129);
    EXPECT_EQ(layer->getOpacity(), 180);
    EXPECT_EQ(layer->getChildByTag(KoikoiLayer::kMenuTag), layer->getMenu());
    EXPECT_EQ(layer->getMenu()->getTouchPriority(), -130);
    EXPECT_TRUE(f.logs.contains("PL: DiaryLayer::create init success ==="));

    ASSERT_EQ(layer->getLabels().size(), 6u);
    const auto& labels = layer->getLabels();
    EXPECT_EQ(labels[0]->getString(), "あなた");
    EXPECT_EQ(labels[1]->getString(), f.scene->getPlayerHpText());
    EXPECT_EQ(labels[2]->getString(), f.scene->getReachPlayerText());
    // On the 320-point width the player's labels stand at three quarters, 240, and the other
    // side's at one quarter, 80. The first label's height works out to 259 + 60 - 50 = 269.
    EXPECT_FLOAT_EQ(labels[0]->getPositionX(), 240);
    EXPECT_FLOAT_EQ(labels[3]->getPositionX(), 80);
    EXPECT_FLOAT_EQ(labels[0]->getPositionY(), (568 - 50) * 0.5f + 60 - 50);
    EXPECT_FLOAT_EQ(labels[1]->getPositionY(),
                    labels[0]->getPositionY() - 2 * labels[0]->getContentSize().height);

    // The table beneath takes nothing.
    const size_t hand = f.scene->_cardYourList.size();
    f.scene->roundState().phase = match::Phase::PlayerHand; // even where the table would act
    f.touchHand(11);
    EXPECT_EQ(f.scene->_cardYourList.size(), hand);
    // The log line proves that the touch reached the layer, so the unchanged hand is not just a
    // tap that missed.
    EXPECT_TRUE(f.logs.contains("PL: KoikoiLayer::ccTouchEnded ========="));
    f.scene->roundState().phase = match::Phase::PlayerAsked;
}

TEST(KoikoiChoice, PlayersCallHandsTheMoveToTheComputer) {
    YakuTurn f;
    progress::set(keys::kMissionKoikoi, 0);
    f.headless.tap(koikoiButton());
    EXPECT_EQ(f.scene->child<KoikoiLayer>(), nullptr);
    EXPECT_EQ(progress::get(keys::kMissionKoikoi), 1);
    EXPECT_EQ(progress::get(keys::kKoikoiFlg), 1);
    EXPECT_EQ(f.scene->roundState().koikoi, 1);
    EXPECT_TRUE(f.scene->isTouchEnabled());
    EXPECT_TRUE(played(f.audio, "se_tap.mp3"));
    EXPECT_TRUE(played(f.audio, "se_koikoi.mp3"));
    // At 0.55 s the mood background is fully up but the turn has not passed on; 0.8 s later the
    // computer has played one of its two cards, which is still in flight.
    f.headless.advance(0.55);
    EXPECT_EQ(f.scene->_moodBackground->getOpacity(), 255);
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::BetweenTurns);
    f.headless.advance(0.8);
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::ComputerPlayedLands); // the computer moves
    EXPECT_EQ(f.scene->_cardEnemyList.size(), 1u);
}

TEST(KoikoiChoice, AgariWinsTheRoundAndOpensTheResult) {
    YakuTurn f;
    f.headless.tap(agariButton());
    EXPECT_EQ(f.scene->child<KoikoiLayer>(), nullptr);
    EXPECT_EQ(progress::get(keys::kMissionKoikoi), 0);
    // Result 1 is the player's win, 2 the computer's, and 0 a round still open.
    EXPECT_EQ(f.scene->getRoundResult(), 1);
    EXPECT_TRUE(played(f.audio, "se_taiko.mp3"));
    f.headless.advance(1.35);
    ASSERT_NE(f.scene->child<ScoreLayer>(), nullptr);
    EXPECT_EQ(f.scene->child<ScoreLayer>()->getLocalZOrder(), 200);
    EXPECT_FALSE(f.scene->isTouchEnabled());
    // Cards captured earlier come first, then the played 104 and the field card 101 it took; the
    // drawn 51 went to the field and is not among them.
    EXPECT_EQ(f.scene->winnerCardIds(), (std::vector<int>{64, 74, 104, 101}));
}

TEST(KoikoiChoice, YakuWithTheLastHandCardWinsAtOnce) {
    YakuTurn f(std::vector<int>{});
    EXPECT_EQ(f.scene->child<KoikoiLayer>(), nullptr);
    EXPECT_EQ(f.scene->getRoundResult(), 1);
    f.headless.advance(1.35);
    EXPECT_NE(f.scene->child<ScoreLayer>(), nullptr);
}

TEST(KoikoiChoice, ComputersCallHandsTheMoveToThePlayer) {
    EnemyYakuTurn f;
    Random::shared().script({1}); // R(4) = 1: play on
    f.headless.advance(0.2);
    EXPECT_TRUE(played(f.audio, "se_koikoi.mp3"));
    EXPECT_EQ(progress::get(keys::kKoikoiFlg), 1);
    EXPECT_EQ(progress::get(keys::kMissionKoikoi), 0); // only the player's calls count
    f.headless.advance(1.35);
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerHand);
    EXPECT_EQ(f.scene->getRoundResult(), 0);
}

TEST(KoikoiChoice, ComputerStopsAfterABigYakuAndWins) {
    EnemyYakuTurn f;
    // A big yaku settles the decision without a draw, so nothing is scripted here.
    f.scene->roundState().bigYaku = true;
    f.headless.advance(0.2);
    EXPECT_EQ(f.scene->getRoundResult(), 2);
    f.headless.advance(1.35);
    EXPECT_NE(f.scene->child<ScoreLayer>(), nullptr);
    EXPECT_EQ(f.scene->winnerCardIds(), (std::vector<int>{64, 74, 104, 101}));
}

TEST(RoundEnd, DrawAfterACallRestartsWithTheCallCleared) {
    TurnFixture f;
    f.scene->_moodBackground = Sprite::create();
    f.scene->addChild(f.scene->_moodBackground, 3);
    f.scene->roundState().koikoi = 1;
    f.scene->roundState().bonusPlayer = true;
    f.scene->roundState().bonusEnemy = true;
    progress::set(keys::kKoikoiFlg, 1);
    // The call must be on disk as 1 beforehand; otherwise a 0 read later would not show that the
    // new round cleared it.
    progress::flush();
    // Neither 121 nor the drawn 51 shares a month with 31, so both stay on the field, no yaku
    // forms and the computer's hand runs out: a drawn round.
    f.lay({51, 52, 53}, {11}, {121}, {31});
    f.scene->roundState().phase = match::Phase::BetweenTurns; // the player's turn is over
    f.scene->turnChange();
    f.headless.advance(2.0); // the computer's last card and its draw, both thrown
    EXPECT_TRUE(played(f.audio, "se_taiko2.mp3"));
    f.headless.advance(0.5);
    EXPECT_EQ(f.scene->_moodBackground->getOpacity(), 0);
    EXPECT_EQ(f.scene->child<ScoreLayer>(), nullptr);

    // What a resume would find on disk the moment the new round is first saved.
    const std::string settings = UserDefault::shared().path();
    std::vector<int> storedAtSave;
    setFileWriteListener([&](const std::string& path) {
        // A new UserDefault reads the file itself rather than the shared store's memory, and the
        // default -1 tells a missing key from a cleared 0.
        if (path == match::saveFilePath()) storedAtSave.push_back(UserDefault(settings).getIntegerForKey("koikoi_flg", -1));
    });
    f.headless.advance(0.65); // the banner's 1.3 s
    // The listener holds references to locals of this test, so it is removed before they go out of
    // scope.
    setFileWriteListener(nullptr);
    ASSERT_FALSE(storedAtSave.empty()) << "the new round was not saved";
    EXPECT_EQ(storedAtSave.front(), 0) << "the new round's first save finds the call of the round before";
    EXPECT_EQ(f.scene->roundState().koikoi, 0);
    EXPECT_EQ(progress::get(keys::kKoikoiFlg), 0);
    EXPECT_FALSE(f.scene->roundState().bonusPlayer);
    EXPECT_TRUE(f.scene->roundState().bonusEnemy); // carried into the next round
    // A fresh deal of the 48 cards: eight to each hand, eight on the field and 24 left in the
    // stock.
    EXPECT_EQ(f.scene->_cardYourList.size(), 8u);
    EXPECT_EQ(f.scene->_cardAllList.size(), 24u);
    f.headless.advance(3.0);
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerHand);
}

TEST(RoundEnd, ResultOverlayGoesOnWithTheNextRound) {
    YakuTurn f;
    f.headless.tap(agariButton());
    f.headless.advance(1.35);
    ScoreLayer* score = f.scene->child<ScoreLayer>();
    ASSERT_NE(score, nullptr);
    score->menuContinue();
    EXPECT_EQ(f.scene->child<ScoreLayer>(), nullptr);
    EXPECT_TRUE(f.scene->isTouchEnabled());
    EXPECT_EQ(f.scene->_cardYourList.size(), 8u);
    EXPECT_TRUE(f.scene->_cardYourGetList.empty());
    EXPECT_EQ(progress::get(keys::kKoikoiFlg), 0);
    f.headless.advance(3.05);
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerHand);
}

TEST(RoundEnd, FinishedMatchGoesToTheFinalResultAfterTheDoors) {
    TurnFixture f;
    Ptr<Scene> finalResult = Scene::create();
    SceneManager::shared().setCurrentScene(SceneManager::kMatch);
    SceneManager::shared().registerBuilder(SceneManager::kFinalResult, [&] { return finalResult; });
    f.scene->finishGame();
    f.headless.advance(0.55);
    // The checks at 0.55 and 0.65 s bracket the switch, so a scene change that comes too early
    // fails as well as one that comes too late.
    EXPECT_NE(Director::shared().getRunningScene(), finalResult.get());
    f.headless.advance(0.1);
    EXPECT_EQ(Director::shared().getRunningScene(), finalResult.get());
    EXPECT_EQ(SceneManager::shared().getCurrentScene(), SceneManager::kFinalResult);
    // SceneManager is shared between tests and the builder captures the local finalResult by
    // reference, so the builder is removed and the current scene set to the title before the test
    // ends.
    SceneManager::shared().registerBuilder(SceneManager::kFinalResult, nullptr);
    SceneManager::shared().setCurrentScene(SceneManager::kTitle);
}

// Each write of the settings store during a round's settlement is a state a killed process may
// leave behind: it must describe the round either wholly unsettled or wholly settled, never
// counted while its turn can still be replayed from the save.
TEST(RoundEnd, EveryWriteOfTheSettlementLeavesTheRoundWhollySettledOrNotAtAll) {
    // The six values are compared together, so a write that had raised win_count to 1 while
    // hero_hp was still 30 would equal neither the unsettled nor the settled state.
    struct Stored {
        int saikai, winCount, inoshikacho, totalMonsuu, streak, heroHp;
        bool operator==(const Stored&) const = default;
    };
    auto readStored = [](const std::string& path) {
        UserDefault disk(path);
        auto at = [&disk](const char* key) { return disk.getIntegerForKey(key, 0); };
        return Stored{at("saikai"),       at("win_count"),       at("cnt_inoshikacho"),
                      at("total_monsuu"), at("mission_renshou"), at("hero_hp")};
    };
    YakuTurn f;
    progress::set(keys::kSaikai, 1);
    progress::set(keys::kHeroHp, 30);
    progress::flush();
    const std::string path = UserDefault::shared().path();
    const Stored unsettled = readStored(path);
    std::vector<Stored> written;
    setFileWriteListener([&](const std::string& p) {
        if (p == path) written.push_back(readStored(p));
    });
    f.headless.tap(agariButton());
    f.headless.advance(1.35);
    setFileWriteListener(nullptr);
    ASSERT_NE(f.scene->child<ScoreLayer>(), nullptr);

    // 猪鹿蝶 is worth 6 mon.
    const Stored settled{2, 1, 1, 6, 1, 24};
    ASSERT_FALSE(written.empty());
    // The win moves saikai from 1 to 2, adds 6 to total_monsuu and takes 6 from hero_hp, 30 - 6 =
    // 24; the win count, the yaku's count and the streak go from 0 to 1. The last write must hold
    // this, since the loop below would also pass if nothing but unsettled states were written.
    EXPECT_EQ(written.back(), settled);
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_TRUE(written[i] == unsettled || written[i] == settled)
            << "write " << i << " holds a half-settled round";
}

// The question shows what is at stake: the yaku formed with their values, and what あがり wins
// now, above the question's title; showing them records nothing, and あがり wins that much.
TEST(KoikoiChoice, TheQuestionShowsTheYakuFormedAndWhatStoppingWins) {
    YakuTurn f;
    KoikoiLayer* question = f.scene->child<KoikoiLayer>();
    ASSERT_NE(question, nullptr);
    const auto& labels = question->getStakeLabels();
    ASSERT_EQ(labels.size(), 3u);
    const float W = 320;
    const float row = DimensionUtils::convertPointBaseRatioWithoutFooter(0, 0.80f).y;
    // The yaku's name runs rightward from x = 96, its value ends at 224, and the sum is centred on
    // 160, 16 + 16/3 = 21.33 points below them.
    struct Row {
        const char* text;
        float x, y, anchorX;
    } rows[] = {
        {"猪鹿蝶", 0.30f * W, row, 0},
        {"6文", 0.70f * W, row, 1},
        {"あがりなら 6文", 0.5f * W, row - 16 - 16.0f / 3, 0.5f},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].text);
        EXPECT_EQ(labels[i]->getString(), rows[i].text);
        EXPECT_FLOAT_EQ(labels[i]->getPositionX(), rows[i].x);
        EXPECT_FLOAT_EQ(labels[i]->getPositionY(), rows[i].y);
        EXPECT_FLOAT_EQ(labels[i]->getAnchorPoint().x, rows[i].anchorX);
        // Above the question's title and its buttons.
        EXPECT_GT(labels[i]->getBoundingBox().getMinY(),
                  DimensionUtils::convertPointBaseRatioWithoutFooter(0, 0.65f).y + 20);
    }
    // Read while the question is still up: the counter must not move yet, even though the yaku and
    // its value are already shown.
    EXPECT_EQ(progress::get(keys::kYakuCounters[4]), 0);
    f.headless.tap(agariButton());
    EXPECT_EQ(f.scene->winnerYaku().total, 6);
}
