// Leaving the final result, and the ending a won top-level match plays on the way to the title.
#include "final_result_fixture.h"

using namespace yume;

namespace {

constexpr float W = 320, H = 568;

// Drives the final result into its ending and measures all times from the tap that started it. The
// steps have an order: wonTopLevel stores the match before the scene is built, startEnding notes
// the clock, and only then does at() have a start to count from.
struct EndingTest : FinalResultTest {
    double endingStart = 0;

    // A won match at level 9 against opponent 101, the final result up and its doors open.
    ScoreScene* wonTopLevel() {
        store("game_result", 1);
        store("enemy_level", 9);
        store("char_no", 101);
        ScoreScene* scene = showFinalResult();
        if (scene) headless.advance(0.5);
        return scene;
    }
    // Found by position, as the second sprite item of the menu; a change in the order of the
    // buttons breaks this helper.
    MenuItemSprite* finishButton(ScoreScene* scene) {
        return childrenOf<MenuItemSprite>(scene->getButtonMenu()).at(1);
    }
    EndingLayer* startEnding(ScoreScene* scene) {
        tapOn(finishButton(scene));
        // Read straight after the tap. The times given to at() must not go backwards within a
        // test, since it can only advance the clock by the difference.
        endingStart = headless.now();
        return scene->getEnding();
    }
    // Runs to `seconds` after the ending began.
    void at(double seconds) { headless.advance(endingStart + seconds - headless.now()); }
    void tapMiddle() { headless.tap({W / 2, H / 2}); }

    // The nine rising items, in the order they were added, held so they can be looked at after
    // they have gone.
    static std::vector<Ptr<Sprite>> items(EndingLayer* ending) {
        // The picture and the touch prompt share z-order 10 with the items, so both are left out
        // by name. The Ptrs keep each sprite alive once the ending has removed it.
        std::vector<Ptr<Sprite>> found;
        for (Sprite* sprite : childrenOf<Sprite>(ending))
            if (sprite->getLocalZOrder() == 10 && sprite->getTag() != EndingLayer::kTagPicture &&
                sprite != ending->getTouchPrompt())
                found.push_back(sprite);
        return found;
    }
};

} // namespace

TEST_F(EndingTest, LeavingGoesToTheEndingOnlyAfterAWonTopLevelMatch) {
    struct Case {
        int result, level;
        bool backKey;
        bool ending;
    };
    // Result 1 and level 9 must both hold; each pair that fails one of them, and the pair that
    // meets both, is tried with the button and with the back key.
    const Case cases[] = {
        {2, 9, false, false}, // a lost level-9 match never plays it
        {2, 9, true, false},  {1, 8, false, false}, {1, 8, true, false},
        {1, 9, false, true},  {1, 9, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "result " << c.result << " level " << c.level
                                        << (c.backKey ? " back key" : " finish"));
        SceneManager::shared().setCurrentScene(SceneManager::kTitle);
        // Counted afresh for each case, so the 0 or 1 expected below belongs to this leaving
        // alone.
        titlesBuilt = 0;
        store("game_result", c.result);
        store("enemy_level", c.level);
        store("saikai", 2); // as the settlement of the match's last round left it
        ScoreScene* scene = showFinalResult();
        ASSERT_TRUE(scene);
        headless.advance(0.5);
        // Cleared just before leaving, so the first event recorded is the first thing the leaving
        // itself does.
        audio->clearEvents();
        // Leaving can replace the running scene; this reference keeps the pointer valid for the
        // checks that follow.
        Ptr<ScoreScene> keep(scene);
        if (c.backKey)
            headless.pressBack();
        else
            tapOn(finishButton(scene));

        EXPECT_EQ(audio->events().front().kind, AudioEvent::Kind::StopMusic);
        EXPECT_EQ(titlesBuilt, c.ending ? 0 : 1);
        EXPECT_EQ(onTitle(), !c.ending);
        // Left, the match is done with; until the ending is left, a relaunch comes back here.
        EXPECT_EQ(stored("saikai"), c.ending ? 2 : 0);
        if (c.ending) {
            EndingLayer* ending = scene->getEnding();
            ASSERT_TRUE(ending);
            EXPECT_EQ(ending->getLocalZOrder(), 1000);
            EXPECT_EQ(ending->getPosition(), Vec2(0, 0));
            // The ending lies over the buttons, so the menu is switched off or a tap on the ending
            // could press finish again.
            EXPECT_FALSE(scene->getButtonMenu()->isEnabled());
            EXPECT_EQ(lastMusic().name, "bgm_ending.mp3");
            EXPECT_FALSE(lastMusic().loop) << "the ending's music plays once";
        } else {
            // The back key is expected to sound the same single tap as the button.
            EXPECT_EQ(audio->effectsPlayed(), (std::vector<std::string>{"se_tap.mp3"}));
        }
    }
}

TEST_F(EndingTest, TheFirstTimeItRefusesToBeLeftUntilItsEndAndThenRemembersIt) {
    store("saikai", 2);
    store("item_get_flg", 111);
    ScoreScene* scene = wonTopLevel();
    ASSERT_TRUE(scene);
    EndingLayer* ending = startEnding(scene);
    ASSERT_TRUE(ending);
    // With no skip_101 stored, this counts as the first viewing.
    EXPECT_FALSE(ending->mayLeave());

    // The last try, at 71.4 s, falls just before the end, which the check at 71.55 s finds
    // reached.
    for (double t : {1.0, 30.0, 71.4}) {
        at(t);
        tapMiddle();
        headless.pressBack();
        EXPECT_FALSE(onTitle()) << "tap at " << t << " s";
    }
    EXPECT_EQ(scene->getEnding(), ending) << "the finish button under it started nothing more";
    EXPECT_FALSE(ending->getTouchPrompt());
    EXPECT_EQ(onDisk("skip_101"), -9999);

    at(71.55);
    EXPECT_TRUE(ending->isFinished());
    ASSERT_TRUE(ending->getTouchPrompt());
    expectPlaced(ending->getTouchPrompt(), {"touch.png", {0.5f, 0.5f}, {W / 2, 0.2f * H}, 10});
    EXPECT_EQ(onDisk("skip_101"), 1) << "flushed at the end";
    // Twice every 2.5 s: each 1.25 s slice hidden for its first half.
    at(71.8);
    // The prompt came at about 71.5 s, so 71.8 is some 0.3 s into the first slice, inside its
    // hidden 0.625 s, and 72.4 is some 0.9 s in, inside the visible half.
    EXPECT_FALSE(ending->getTouchPrompt()->isVisible());
    at(72.4);
    EXPECT_TRUE(ending->getTouchPrompt()->isVisible());

    EXPECT_EQ(stored("saikai"), 2) << "due again on a relaunch until it is left";
    audio->clearEvents();
    tapMiddle();
    EXPECT_TRUE(onTitle());
    EXPECT_EQ(titlesBuilt, 1);
    EXPECT_EQ(onDisk("saikai"), 0);
    // The item flag, 111 until now, is cleared on leaving together with the resume mark.
    EXPECT_EQ(onDisk("item_get_flg"), 0);
    EXPECT_EQ(audio->events().front().kind, AudioEvent::Kind::StopMusic);
}

TEST_F(EndingTest, ASecondViewingCanBeLeftAtOnceEvenAfterARepeatedClear) {
    store("skip_101", 1);
    store("item_get_flg", 0); // level 9 was cleared before: no item this time
    ScoreScene* scene = wonTopLevel();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(picture(scene, "label_win.png"));
    EndingLayer* ending = startEnding(scene);
    ASSERT_TRUE(ending);
    EXPECT_TRUE(ending->mayLeave());
    at(1);
    tapMiddle();
    EXPECT_TRUE(onTitle());
}

TEST_F(EndingTest, TheBackKeyLeavesASecondViewingToo) {
    store("skip_101", 1);
    ScoreScene* scene = wonTopLevel();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(startEnding(scene));
    // No time is advanced first: a second viewing gives way to the key as soon as it has started.
    headless.pressBack();
    EXPECT_TRUE(onTitle());
    EXPECT_EQ(titlesBuilt, 1);
}

TEST_F(EndingTest, TheItemsRiseOneByOneThenThePictureThenTheProfile) {
    ScoreScene* scene = wonTopLevel();
    ASSERT_TRUE(scene);
    EndingLayer* ending = startEnding(scene);
    ASSERT_TRUE(ending);
    // The ending starts as transparent black and is opaque one second later, which hides the
    // result behind it.
    EXPECT_EQ(ending->getOpacity(), 0);
    EXPECT_EQ(ending->getColor(), (Color3B{0, 0, 0}));

    // Items 111..119: 111 has its own picture, the rest the dummy frame; names from the season file.
    const std::vector<Ptr<Sprite>> rising = items(ending);
    ASSERT_EQ(rising.size(), 9u);
    EXPECT_EQ(rising[0].get(), picture(ending, "item_111.jpg"));
    for (size_t l = 1; l < rising.size(); ++l)
        EXPECT_EQ(rising[l]->getSpriteFrame(),
                  SpriteFrameCache::shared().getSpriteFrameByName("item_dummy.jpg"));
    const std::vector<std::string> names = {"貝殻の根付", "手ぬぐい", "", "", "", "", "", "", ""};
    for (size_t l = 0; l < rising.size(); ++l) {
        Sprite* item = rising[l].get();
        // The anchor is the middle of the top edge and y is 0, so an item begins wholly below the
        // screen and rises into view.
        expectPlaced(item, {"item", {0.5f, 1}, {W / 2, 0}, 10, 0.8f});
        expectPlaced(picture(item, "frame_item.png"), {"frame_item.png", {0, 0}, {0, 0}, 11});
        const auto labels = childrenOf<Label>(item);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->getString(), names[l]);
        expectPlaced(labels[0], {"item name", {0.5f, 1}, {item->getContentSize().width / 2, -10}, 0});
        EXPECT_FLOAT_EQ(labels[0]->getFontSize(), 20);
    }
    auto* confetti = childrenOf<ParticleSystem>(ending).at(0);
    // The source sits 50 beyond the top right corner, out of sight.
    EXPECT_EQ(confetti->getPosition(), Vec2(W + 50, H + 50));
    EXPECT_EQ(confetti->getLocalZOrder(), 3);
    Label* profile = ending->getProfileLabel();
    // Z-order 200 puts the profile above the items and the picture, which are at 10.
    expectPlaced(profile, {"profile", {0.5f, 0.5f}, {W / 2, H / 2 + 50}, 200});
    EXPECT_EQ(profile->getString(), "また会いましょう。");
    EXPECT_EQ(profile->getOpacity(), 0);

    at(1.05);
    EXPECT_EQ(ending->getOpacity(), 255);
    // Item l waits (l - 1) x 5 s, then rises 1000 in 15 s.
    at(12.5);
    // At 12.5 s the first item has risen for 12.5 of its 15 s, 1000 x 12.5 / 15 = 833.3. The
    // second has had 7.5 s and the third 2.5 s, while the fourth waits until 15 s.
    EXPECT_NEAR(rising[0]->getPositionY(), 833.3, 1);
    EXPECT_NEAR(rising[1]->getPositionY(), 500, 1);
    EXPECT_NEAR(rising[2]->getPositionY(), 166.7, 1);
    EXPECT_EQ(rising[3]->getPositionY(), 0);
    at(15.1);
    EXPECT_FALSE(rising[0]->getParent()) << "gone once it has risen";

    Node* portrait = ending->getPicture();
    ASSERT_TRUE(portrait);
    EXPECT_EQ(static_cast<Sprite*>(portrait)->getSpriteFrame(),
              SpriteFrameCache::shared().getSpriteFrameByName("char_frame_dummy.jpg"));
    EXPECT_TRUE(picture(portrait, "frame_char.png"));
    expectPlaced(portrait, {"picture", {0.5f, 1}, {W / 2, 0}, 10});
    // The picture is already a child of the ending from early on but stays below the screen; it
    // may not move while the items have the stage to themselves.
    at(49.9);
    EXPECT_EQ(portrait->getPositionY(), 0);
    at(57.6);
    EXPECT_NEAR(portrait->getPositionY(), 530, 0.01);
    at(60.4);
    EXPECT_EQ(portrait->getOpacity(), 255);
    EXPECT_TRUE(confetti->isActive());
    at(62);
    EXPECT_LT(portrait->getOpacity(), 255);
    EXPECT_FALSE(confetti->isActive()) << "the confetti stops with the white fade";
    at(63.4);
    // The profile has to wait for the picture: still hidden at 63.4 s, with the picture gone by
    // 63.6 s and the text opaque at 66.6 s.
    EXPECT_EQ(profile->getOpacity(), 0);
    at(63.6);
    EXPECT_FALSE(ending->getPicture());
    at(66.6);
    EXPECT_EQ(profile->getOpacity(), 255);
    // A fully shown profile is not yet the end; about five seconds remain to read it before the
    // prompt appears.
    EXPECT_FALSE(ending->isFinished());
}
