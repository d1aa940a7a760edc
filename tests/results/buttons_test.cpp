// The buttons at the end of the presentation, the result banner and the share.
#include <filesystem>

#include "engine/nodes/menu.h"
#include "results_fixture.h"

using namespace yume;

namespace {

// Remembers, at the moment of the share, whether the picture it names is on disk.
class CheckingHost : public RecordingHost {
  public:
    bool imageExisted = false;
    void postToTwitter(const std::string& text, const std::string& imagePath) override {
        imageExisted = !imagePath.empty() && std::filesystem::exists(imagePath);
        RecordingHost::postToTwitter(text, imagePath);
    }
};

} // namespace

TEST_F(ResultsTest, ContinueStartsTheNextRoundAndRemovesTheOverlay) {
    store("hero_hp", 30);
    auto layer = showScore();
    ASSERT_TRUE(runToEnd(*layer));
    EXPECT_FALSE(match->touchEnabled);
    tapOn(layer->getButton(ScoreLayer::kTagContinue));
    EXPECT_EQ(match->restarts, 1);
    EXPECT_TRUE(match->touchEnabled);
    EXPECT_TRUE(match->yakuButtonVisible);
    EXPECT_FALSE(layer->getParent());
    EXPECT_EQ(audio->effectsPlayed().back(), "se_taiko.mp3");
    EXPECT_EQ(onDisk("saikai"), 2);
}

TEST_F(ResultsTest, AContinuedWonRoundLeavesNothingOfTheOverlayRunning) {
    // The banner and its sparkles only play when the match is over; a round that goes on must
    // not leave them twinkling off screen, kept alive by their actions, round after round.
    store("hero_hp", 30);
    auto layer = showScore();
    ASSERT_TRUE(runToEnd(*layer));
    tapOn(layer->getButton(ScoreLayer::kTagContinue));
    ASSERT_FALSE(layer->getParent());
    EXPECT_EQ(Director::shared().getActionManager().getTotalRunningActions(), 0);
}

// Won rounds that do not end the match, one after another as a long session plays them: each
// overlay goes with its banner and its sparkles, so the actions left running stay flat.
TEST_F(ResultsTest, RoundsThatGoOnLeaveNoRunningActionsBehind) {
    auto& manager = Director::shared().getActionManager();
    std::vector<int> running, targets;
    for (int round = 0; round < 8; ++round) {
        store("hero_hp", 1000);
        {
            auto layer = showScore();
            ASSERT_TRUE(runToEnd(*layer));
            tapOn(layer->getButton(ScoreLayer::kTagContinue));
        }
        headless.advance(1);
        running.push_back(manager.getTotalRunningActions());
        targets.push_back(manager.getTargetCount());
    }
    EXPECT_EQ(match->restarts, 8);
    EXPECT_EQ(running.back(), running.front()) << "running actions grow round by round";
    EXPECT_EQ(targets.back(), targets.front()) << "nodes kept alive by their actions";
}

TEST_F(ResultsTest, AWonMatchShowsOnlyFinishThenTheBannerWithConfetti) {
    store("hero_hp", 6);
    auto layer = showScore();
    ASSERT_TRUE(runToEnd(*layer));
    EXPECT_TRUE(layer->getButton(ScoreLayer::kTagFinish)->isVisible());
    EXPECT_TRUE(layer->getButton(ScoreLayer::kTagShare)->isVisible());
    EXPECT_FALSE(layer->getButton(ScoreLayer::kTagContinue)->isVisible());
    EXPECT_FALSE(layer->getButton(ScoreLayer::kTagLeave)->isVisible());
    EXPECT_EQ(onDisk("saikai"), 2) << "until the final result is left, a relaunch goes on to it";

    headless.advance(0.8);
    auto* banner = layer->getChildByTag(ScoreLayer::kTagBanner);
    ASSERT_TRUE(banner);
    EXPECT_TRUE(layer->getChildByTag(ScoreLayer::kTagBannerEcho));
    EXPECT_TRUE(layer->getChildByTag(ScoreLayer::kTagBannerBack));
    EXPECT_FLOAT_EQ(banner->getScale(), 0.7f);
    EXPECT_EQ(banner->getChildrenCount(), 7u) << "sparkles on a won banner";
    EXPECT_EQ(audio->countOf(AudioEvent::Kind::PlayEffect) > 0, true);
    const auto played = audio->effectsPlayed();
    EXPECT_NE(std::find(played.begin(), played.end(), "se_result.mp3"), played.end());
    EXPECT_EQ(match->kamifubuki, 1);
    headless.advance(0.5);
    EXPECT_EQ(layer->getPosition(), Vec2(0, 0)) << "the shake ends where it began";
    headless.advance(10.2);
    EXPECT_EQ(match->kamifubuki, 2);

    // The match's menu button (an ordinary menu) while the match is being left: it must not
    // answer before the doors close over it.
    int menuTaps = 0;
    Ptr<Node> face = Node::create();
    face->setContentSize({40, 40});
    Ptr<MenuItemSprite> menuButton = MenuItemSprite::create(face, nullptr, [&menuTaps](Ref*) { ++menuTaps; });
    menuButton->setPosition(30, 540);
    Ptr<Menu> overlay = Menu::create({menuButton});
    overlay->setPosition(0, 0);
    match->addChild(overlay, 100002);
    headless.frame(1.0 / 60);

    tapOn(layer->getButton(ScoreLayer::kTagFinish));
    EXPECT_EQ(match->finishes, 1);
    EXPECT_EQ(onDisk("game_result"), 1);
    tapOn(layer->getButton(ScoreLayer::kTagFinish));
    EXPECT_EQ(match->finishes, 1) << "a second tap finishes nothing more";
    tapOn(menuButton);
    EXPECT_EQ(menuTaps, 0);
    EXPECT_TRUE(layer->getParent());
    headless.advance(0.5);
    EXPECT_FALSE(layer->getParent());
}

TEST_F(ResultsTest, ALostMatchRecordsTheLossAndHasNoConfetti) {
    store("player_hp", 3);
    match->result = 2;
    auto layer = showScore();
    ASSERT_TRUE(runToEnd(*layer));
    headless.advance(2);
    ASSERT_TRUE(layer->getChildByTag(ScoreLayer::kTagBanner));
    EXPECT_EQ(layer->getChildByTag(ScoreLayer::kTagBanner)->getChildrenCount(), 0u);
    EXPECT_EQ(match->kamifubuki, 0);
    tapOn(layer->getButton(ScoreLayer::kTagFinish));
    EXPECT_EQ(onDisk("game_result"), 2);
}

TEST_F(ResultsTest, LeaveGoesToTheTitleAndKeepsTheMatchResumable) {
    int titles = 0;
    SharedObject::setTitleSwitcher([&titles] { ++titles; });
    audio->playBackgroundMusic("bgm_game.mp3");
    store("hero_hp", 30);
    auto layer = showScore();
    ASSERT_TRUE(runToEnd(*layer));
    tapOn(layer->getButton(ScoreLayer::kTagLeave));
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(audio->currentMusic(), "");
    EXPECT_EQ(onDisk("saikai"), 2);
    SharedObject::setTitleSwitcher(nullptr);
}

TEST_F(ResultsTest, ShareWritesTheScreenshotBeforeTheHostCallAndPaysItsRewardOnce) {
    auto checking = std::make_unique<CheckingHost>();
    CheckingHost* hostSeen = checking.get();
    Host::install(std::move(checking));
    store("char_name", "白露");
    store("hero_hp", 30);
    store("player_level", 3); // 500 missing: at noon, tier 1 needs level 4 or less and R > 100
    match->exp = 10;
    auto layer = showScore();
    EXPECT_EQ(layer->getShareTier(), 1);
    ASSERT_TRUE(runToEnd(*layer));
    MenuItem* share = layer->getButton(ScoreLayer::kTagShare);
    ASSERT_TRUE(share->getChildByTag(ScoreLayer::kTagBalloon));

    tapOn(share);
    ASSERT_EQ(hostSeen->count("postToTwitter"), 1);
    EXPECT_TRUE(hostSeen->imageExisted);
    const HostCall& call = hostSeen->calls().back();
    EXPECT_EQ(call.args[0], " 白露と対決中 #白露 #ゆめがたり 無料花札アプリ【iOS/Android】 " +
                                SharedObject::shared().storeLink() + " ");
    EXPECT_EQ(call.args[1], FileUtils::shared().getWritablePath() + "screenshot.jpg");
    EXPECT_FALSE(share->getChildByTag(ScoreLayer::kTagBalloon));
    EXPECT_EQ(onDisk("exp_remain_pt"), 490 - 100);
    EXPECT_EQ(onDisk("last_tweet"), 212); // 3 January is day 2, 12 o'clock

    tapOn(share);
    EXPECT_EQ(hostSeen->count("postToTwitter"), 2);
    EXPECT_EQ(onDisk("exp_remain_pt"), 390) << "one reward per round";
}
