/*
 * Each test builds a match scene through its full set-up and checks what follows on a hand-driven
 * clock. The pattern is to create the fixture, write the settings the case depends on, call
 * build(), then advance the headless clock and look at the scene, the audio record, the log or the
 * disk. Settings and scripted random numbers have to be in place before build(), because the
 * set-up reads them. Settings, random source, scene manager and director are shared objects, so a
 * test or loop case starts from a fixture of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/services/settings_store.h"
#include "setup_fixture.h"

using namespace yume;
namespace keys = progress::keys;

namespace {

// Searches the effects played so far, so a false before an advance and a true after it pin the
// start of a sound between two clock readings.
bool played(const RecordingAudio& audio, const std::string& name) {
    const auto effects = audio.effectsPlayed();
    return std::ranges::find(effects, name) != effects.end();
}

// Matches the beginning of a line only, which leaves the changing values at its end out of the
// test.
bool logged(const LogCapture& log, std::string_view start) {
    return std::ranges::any_of(log.lines(),
                               [start](const std::string& line) { return line.starts_with(start); });
}

// The settings as they reached the disk.
int stored(const progress::IntKey& key) {
    // The reset drops the values held in memory; without it the read could return a value that was
    // set but never written.
    UserDefault::reset();
    return progress::get(key);
}

} // namespace

// The hero purse is the opponent's: its 50 appears on the enemy label, while the player's 25
// appears on the player label.
TEST(MatchSetup, ANewMatchFillsBothPursesAndClearsTheKoikoiCall) {
    SetupFixture s;
    progress::set(keys::kEnemyLevel, 4);
    progress::set(keys::kPlayerLevel, 6);
    progress::set(keys::kKoikoiFlg, 1);
    progress::set(keys::kHeroHp, 3);
    progress::set(keys::kPlayerHp, 2);
    // The old purses of 3 and 2 and the call of 1 are put on disk first, so the later reads prove
    // that the set-up overwrote them.
    progress::flush();
    // Scripted before build() because the set-up starts the music; the 1 goes with bgm_game_1.mp3
    // out of the two tracks.
    Random::shared().script({1});
    auto scene = s.build();
    ASSERT_TRUE(scene);
    EXPECT_EQ(stored(keys::kHeroHp), 50);
    EXPECT_EQ(stored(keys::kPlayerHp), 25);
    EXPECT_EQ(stored(keys::kKoikoiFlg), 0);
    EXPECT_EQ(scene->getKoikoiFlg(), 0);
    EXPECT_EQ(s.f.audio.currentMusic(), "bgm_game_1.mp3");
    // The round is dealt at once and the mon labels show the new purses.
    EXPECT_EQ(scene->getCardAllList().size(), 24u);
    EXPECT_EQ(scene->_playerHpLabel->getString(), "残り 25文");
    EXPECT_EQ(scene->_enemyHpLabel->getString(), "残り 50文");
    // Dealing leaves 1 here, the value for a saved round; 2 is the value between rounds.
    EXPECT_EQ(stored(keys::kSaikai), 1);
}

TEST(MatchSetup, ANewRoundOfTheSameMatchKeepsThePurses) {
    SetupFixture s;
    // With 2 the set-up continues a running match, so 33 and 7 must survive instead of being
    // refilled.
    progress::set(keys::kSaikai, 2);
    progress::set(keys::kHeroHp, 33);
    progress::set(keys::kPlayerHp, 7);
    progress::set(keys::kKoikoiFlg, 0);
    auto scene = s.build();
    ASSERT_TRUE(scene);
    EXPECT_EQ(stored(keys::kHeroHp), 33);
    EXPECT_EQ(stored(keys::kPlayerHp), 7);
    EXPECT_EQ(scene->getHeroHp(), 33);
    EXPECT_EQ(scene->getCardYourList().size(), 8u);
    // The entrance starts 1.2 s after the set-up, not before.
    s.f.headless.advance(1.15);
    // The clock reads 1.15 s here and 1.25 s at the next check, one on each side of the 1.2 s
    // start.
    EXPECT_FALSE(scene->getChildByTag(521));
    s.f.headless.advance(0.1);
    EXPECT_TRUE(scene->getChildByTag(521));
    EXPECT_TRUE(played(s.f.audio, "se_kaminari.mp3"));
}

TEST(MatchSetup, CatchUpIsForLongStreaksAtTheLowLevels) {
    struct Case {
        int level, streak;
        bool catchUp;
    };
    // The cases sit on both limits: at level 3 a streak of 16 counts and 15 does not, and level 4
    // gets no help even at 40.
    for (const Case c : {Case{3, 16, true}, Case{3, 15, false}, Case{1, 40, true}, Case{4, 40, false}}) {
        SetupFixture s;
        progress::set(keys::kEnemyLevel, c.level);
        progress::set(keys::kMissionRenshou, c.streak);
        auto scene = s.build();
        ASSERT_TRUE(scene);
        EXPECT_EQ(scene->getEnemyCatchUpFlg(), c.catchUp) << c.level << " " << c.streak;
    }
}

TEST(MatchSetup, OverlaysDoorsLabelsAndDressingInTheirPlaces) {
    SetupFixture s;
    // Created before build() so that it catches the lines logged during the set-up.
    LogCapture log;
    auto scene = s.build();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(scene->getStatusLayer());
    ASSERT_TRUE(scene->getMenuButtonLayer());
    ASSERT_TRUE(scene->_fusumaLayer);
    EXPECT_EQ(scene->getStatusLayer()->getLocalZOrder(), 100000);
    EXPECT_EQ(scene->getMenuButtonLayer()->getLocalZOrder(), 100002);
    EXPECT_EQ(scene->_fusumaLayer->getLocalZOrder(), 100010);
    EXPECT_FALSE(scene->_fusumaLayer->isOpen());

    const float W = 320, H = 568, yField = 319;
    EXPECT_EQ(scene->_background->getLocalZOrder(), 1);
    EXPECT_EQ(scene->_moodBackground->getLocalZOrder(), 3);
    EXPECT_EQ(scene->_moodBackground->getOpacity(), 0);
    EXPECT_EQ(scene->_maskSprite->getLocalZOrder(), 140);
    EXPECT_AT(scene->_maskSprite->getPosition(), Vec2(W / 2, H / 2));

    Label* mon = scene->_playerHpLabel;
    // The player's label hangs down from (315, 274) by its top right corner, with the reach label
    // two label heights lower. The opponent's mirrors it, growing up from (315, 364).
    EXPECT_AT(mon->getPosition(), Vec2(W - 5, yField - 45));
    EXPECT_EQ(mon->getAnchorPoint(), Vec2(1, 1));
    EXPECT_EQ(mon->getLocalZOrder(), 200);
    EXPECT_AT(scene->_playerReachLabel->getPosition(),
              Vec2(W - 5, yField - 45 - 2 * mon->getContentSize().height));
    Label* theirs = scene->_enemyHpLabel;
    EXPECT_AT(theirs->getPosition(), Vec2(W - 5, yField + 45));
    EXPECT_EQ(theirs->getAnchorPoint(), Vec2(1, 0));
    EXPECT_AT(scene->_enemyReachLabel->getPosition(),
              Vec2(W - 5, yField + 45 + 2 * theirs->getContentSize().height));
    EXPECT_TRUE(logged(log, "#### reach_player_text "));

    // The doors open 0.2 s after the scene is built.
    s.f.headless.advance(0.15);
    // Checked at 0.15 s and again at 0.25 s, around the opening at 0.2 s.
    EXPECT_FALSE(played(s.f.audio, "se_fusuma_open.mp3"));
    s.f.headless.advance(0.1);
    EXPECT_TRUE(played(s.f.audio, "se_fusuma_open.mp3"));
    EXPECT_TRUE(scene->_fusumaLayer->isOpen());
}

TEST(MatchSetup, StainsDriftAcrossAndComeBackFromTheLeft) {
    SetupFixture s;
    auto scene = s.build();
    ASSERT_TRUE(scene);
    Sprite* fast = scene->_stains[2];
    // With the anchor on the left edge, x = 370 puts the whole stain beyond the 320 wide screen.
    EXPECT_EQ(fast->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_AT(fast->getPosition(), Vec2(0.7f * 320, 0.3f * 568));
    s.f.headless.advance(10.05);
    EXPECT_AT(fast->getPosition(), Vec2(370, 0.3f * 568));
    // The check every 7 s finds it beyond the edge at 14 s and sends it across in (R(3) + 1) x 10 s.
    Random::shared().script({1});
    s.f.headless.advance(4);
    const float width = fast->getBoundingBox().size.width;
    EXPECT_LT(fast->getPositionX(), 0);
    // The scripted 1 gives a crossing of (1 + 1) x 10 = 20 s, from 14 s to 34 s. The clock then
    // reads 10.05 + 4 + 20 = 34.05 s, still short of the next check at 35 s.
    s.f.headless.advance(20);
    EXPECT_AT(fast->getPosition(), Vec2(340, 0.3f * 568));
    EXPECT_GT(width, 0);
}

TEST(MatchSetup, TheOpponentEntersAndLeaves) {
    SetupFixture s;
    progress::set(keys::kCharNo, 7);
    LogCapture log;
    auto scene = s.build();
    ASSERT_TRUE(scene);
    const float W = 320, yField = 319;
    s.f.headless.advance(1.2 + 0.25);
    EXPECT_TRUE(log.contains("char_str_str char_str_7.png"));
    Node* upper = scene->getChildByTag(521);
    Node* lower = scene->getChildByTag(522);
    Node* name = scene->getChildByTag(527);
    Node* profile = scene->getChildByTag(528);
    Node* portrait = scene->getChildByTag(525);
    ASSERT_TRUE(upper && lower && name && profile && portrait && scene->getChildByTag(523) &&
                scene->getChildByTag(524));
    // The two bands overshoot the screen by 50 on opposite sides, and the lower one is the upper
    // turned by 180 degrees.
    EXPECT_NEAR(upper->getPositionX(), -50, 1e-3);
    EXPECT_NEAR(upper->getPositionY(), yField + 50, 2.01);
    EXPECT_NEAR(lower->getPositionX(), W + 50, 1e-3);
    EXPECT_FLOAT_EQ(lower->getRotation(), 180);
    EXPECT_EQ(upper->getOpacity(), 255);
    EXPECT_EQ(upper->getLocalZOrder(), 15000);
    EXPECT_EQ(name->getLocalZOrder(), 15100);
    // The character's own pictures (in points at the content scale of 2), not the stand-ins.
    EXPECT_FLOAT_EQ(portrait->getContentSize().width, 15);
    EXPECT_FLOAT_EQ(profile->getContentSize().width, 25);
    EXPECT_NEAR(name->getPositionY(), yField - 50, 1e-3);
    EXPECT_GT(name->getPositionX(), W / 2 - 10);
    EXPECT_NEAR(profile->getPositionY(), yField + 50, 1e-3);

    // 2.0 s after it began everything leaves in 0.2 s, and is gone after the flattening.
    s.f.headless.advance(3.2 - 1.45 + 0.25);
    // The clock reads 3.45 s: the exit began at 1.2 + 2.0 = 3.2 s and took until 3.4 s. The
    // remaining pieces are only required to be gone by 3.7 s.
    for (int tag : {521, 522, 527, 528})
        EXPECT_FALSE(scene->getChildByTag(tag)) << tag;
    s.f.headless.advance(0.25);
    for (int tag : {523, 524, 525})
        EXPECT_FALSE(scene->getChildByTag(tag)) << tag;
}

TEST(MatchSetup, WithoutItsOwnPicturesTheOpponentShowsTheStandIns) {
    SetupFixture s;
    progress::set(keys::kCharNo, 8);
    auto scene = s.build();
    ASSERT_TRUE(scene);
    s.f.headless.advance(1.3);
    ASSERT_TRUE(scene->getChildByTag(525));
    EXPECT_FLOAT_EQ(scene->getChildByTag(525)->getContentSize().width, 14);
}

TEST(MatchSetup, TheBackKeyStopsTheSoundAndReturnsToTheTitleWritingNothing) {
    SetupFixture s;
    auto scene = s.build();
    ASSERT_TRUE(scene);
    s.f.headless.advance(3.5);
    const auto savePath = match::saveFilePath();
    const auto settingsPath = (s.f.writable / UserDefault::kFileName).string();
    const auto save = FileUtils::shared().getContents(savePath);
    const auto settings = FileUtils::shared().getContents(settingsPath);
    // Both files must exist, or two failed reads would compare equal below and prove nothing.
    ASSERT_TRUE(save && settings);
    // Music has to be playing now for the empty name after the key to mean that it was stopped.
    ASSERT_FALSE(s.f.audio.currentMusic().empty());

    s.f.headless.pressBack();
    s.f.headless.advance(0.1);
    EXPECT_EQ(SceneManager::shared().getCurrentScene(), SceneManager::kTitle);
    EXPECT_EQ(s.f.audio.currentMusic(), "");
    const auto& events = s.f.audio.events();
    EXPECT_TRUE(std::ranges::any_of(
        events, [](const AudioEvent& e) { return e.kind == AudioEvent::Kind::StopAllEffects; }));
    EXPECT_EQ(FileUtils::shared().getContents(savePath), save);
    EXPECT_EQ(FileUtils::shared().getContents(settingsPath), settings);
}

// A match whose purse the round result emptied, left before it reached the final result (a kill
// or a closed window on the result): resuming it deals no further round against an empty purse.
TEST(MatchSetup, AResumedMatchWithAnEmptyPurseGoesToItsFinalResultWithoutDealing) {
    struct Case {
        const char* what;
        int saikai, heroHp, playerHp, gameResult;
    };
    // The emptied purse decides the result: the opponent's at -9 or 0 gives 1, a win, and the
    // player's at 0 gives 2, a loss. A purse can fall below zero, so the set-up cannot test for
    // exactly 0.
    for (const Case& c :
         {Case{"won, between rounds", 2, -9, 15, 1}, Case{"lost, between rounds", 2, 12, 0, 2},
          Case{"won, a round saved", 1, 0, 15, 1}}) {
        SCOPED_TRACE(c.what);
        SetupFixture s;
        progress::set(keys::kSaikai, c.saikai);
        progress::set(keys::kHeroHp, c.heroHp);
        progress::set(keys::kPlayerHp, c.playerHp);
        progress::flush();
        LogCapture log;
        auto scene = s.build();
        ASSERT_TRUE(scene);
        EXPECT_TRUE(scene->getCardAllList().empty());
        EXPECT_TRUE(scene->getCardYourList().empty());
        EXPECT_TRUE(logged(log, "#### the saved match is already over"));
        // The stored state must outlast the set-up, so that leaving again before the final result
        // is finished resumes to the same place.
        EXPECT_EQ(stored(keys::kSaikai), c.saikai) << "until its final result is left";
        EXPECT_EQ(stored(keys::kGameResult), c.gameResult);
        EXPECT_EQ(stored(keys::kHeroHp), c.heroHp) << "the purses stay as the result left them";
        s.f.headless.advance(0.65);
        EXPECT_EQ(SceneManager::shared().getCurrentScene(), SceneManager::kFinalResult);
        SceneManager::shared().setCurrentScene(SceneManager::kMatch);
    }
}

TEST(MatchSetup, ReplaceSceneGoesToTheFinalResult) {
    SetupFixture s;
    auto scene = s.build();
    ASSERT_TRUE(scene);
    // No time is advanced afterwards: the manager must name the final result as soon as the call
    // returns.
    scene->replaceScene();
    EXPECT_EQ(SceneManager::shared().getCurrentScene(), SceneManager::kFinalResult);
}

TEST(MatchSetup, SceneHoldsOneMatchLayer) {
    SetupFixture s;
    LogCapture log;
    {
        // Held inside the block so that this reference is dropped before the scene is replaced;
        // kept longer, it would keep the layer alive and its destructor would not log.
        Ptr<Scene> scene = GameScene::scene();
        ASSERT_TRUE(scene);
        ASSERT_EQ(scene->getChildrenCount(), 1u);
        auto* layer = dynamic_cast<GameScene*>(scene->getChildren()[0].get());
        EXPECT_TRUE(layer);
        EXPECT_EQ(GameScene::onScreen(), nullptr) << "not in the running tree yet";
        Director::shared().runWithScene(scene);
        EXPECT_EQ(GameScene::onScreen(), layer);
        s.f.headless.advance(0.5);
    }
    // Leaving the match frees its scene.
    Director::shared().replaceScene(Scene::create());
    // The layer stops being on screen at once, while its destruction is looked for only after a
    // further 0.1 s.
    EXPECT_EQ(GameScene::onScreen(), nullptr);
    s.f.headless.advance(0.1);
    EXPECT_TRUE(log.contains("~GameScene"));
}
