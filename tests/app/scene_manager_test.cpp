/*
 * Exercises scene switching and the sliding doors on the headless backend. SetUp builds a door
 * atlas, registers scene builders that note their type, and starts from an empty scene of type 0;
 * the tests then switch scenes or create door layers and read back the running scene, door
 * positions and sounds. Door designs come from scripted random draws, so a script has to be set
 * before the layer that consumes it is created.
 */
#include <gtest/gtest.h>

#include "app/fusuma_layer.h"
#include "app/scene_manager.h"
#include "engine/backends/headless/headless.h"
#include "engine/services/random.h"
#include "engine/services/recording_audio.h"
#include "progress/shared_object.h"
#include "tests/support/test_resources.h"

using namespace yume;

namespace {

struct SceneManagerTest : ::testing::Test {
    Headless headless;
    fixture::Resources res{"scenes"};
    std::vector<int> built;
    void SetUp() override {
        std::vector<fixture::Frame> doors;
        // Six designs, each a left and a right frame, matching the range of the `% 6` draw in the
        // door cases below.
        for (int d = 0; d < 6; ++d) {
            doors.push_back({"fusuma_l_" + std::to_string(d) + ".jpg", 32, 114});
            doors.push_back({"fusuma_r_" + std::to_string(d) + ".jpg", 32, 114});
        }
        res.addAtlas("doors.plist", doors);
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("doors.plist"));
        auto& sm = SceneManager::shared();
        // The builders capture this fixture, so every SetUp registers them anew. Each notes the
        // type it was registered under, which may differ from the type asked for.
        for (int type : {0, 2, 4})
            sm.registerBuilder(type, [this, type] {
                built.push_back(type);
                return Scene::create();
            });
        // The manager is a singleton and keeps the type left by the previous test, for example 7,
        // so it is set back before the first scene runs. That scene is passed in directly, which
        // leaves `built` empty.
        sm.setCurrentScene(0);
        sm.runWithScene(Scene::create(), 0);
    }
    // Finds a sprite's picture by comparing its frame with each cached door frame; "?" means that
    // it shows none of them.
    std::string frameName(Sprite* s) {
        for (int d = 0; d < 6; ++d)
            for (const char* side : {"l", "r"}) {
                std::string name = std::string("fusuma_") + side + "_" + std::to_string(d) + ".jpg";
                if (s->getSpriteFrame() == SpriteFrameCache::shared().getSpriteFrameByName(name)) return name;
            }
        return "?";
    }
};

} // namespace

TEST_F(SceneManagerTest, SwitchesBySceneTypeAndIgnoresTheCurrentOne) {
    auto& sm = SceneManager::shared();
    Scene* title = Director::shared().getRunningScene();
    sm.switchToScene(0);
    EXPECT_EQ(Director::shared().getRunningScene(), title);
    sm.switchToScene(2);
    EXPECT_EQ(sm.getCurrentScene(), 2);
    sm.switchToScene(2);
    sm.switchToScene(4);
    sm.switchToScene(0);
    sm.switchToScene(7); // any other value is the match
    // Six calls but four builds: asking for 0 at the start and for 2 a second time hits the
    // current type and builds nothing. Type 7 uses the builder of 2, yet the manager still reports
    // 7.
    EXPECT_EQ(built, (std::vector<int>{2, 4, 0, 2})); // builders are registered by kind
    EXPECT_EQ(sm.getCurrentScene(), 7);
}

TEST_F(SceneManagerTest, BackToTitleButtonPlaysTheTapAndSwitches) {
    auto& audio = RecordingAudio::installNew();
    SceneManager::shared().switchToScene(2);
    SharedObject::shared().buttonTitle();
    EXPECT_EQ(SceneManager::shared().getCurrentScene(), 0);
    EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"se_tap.mp3"}));
    AudioEngine::install(nullptr);
}

TEST_F(SceneManagerTest, DoorsOpenWithADrawnDesignAndCloseWithTheSameOne) {
    struct Case { std::vector<uint32_t> draws; int design; std::string left; };
    const Case cases[] = {
        {{4}, 99, "fusuma_l_0.jpg"},        // not divisible by 3: the default design
        {{9, 17}, 5, "fusuma_l_5.jpg"},     // 9 % 3 == 0, then 17 % 6 == 5
        {{0, 6}, 0, "fusuma_l_0.jpg"},
    };
    // A first draw divisible by 3 leads to a second one that picks the design modulo 6; otherwise
    // design 99 is stored, which shows the pictures of door 0. In the last case 6 % 6 == 0 shows
    // those same pictures, so only the stored number tells the two apart.
    for (const auto& c : cases) {
        Random::shared().script(c.draws);
        auto open = FusumaLayer::create(true);
        ASSERT_TRUE(open);
        // The whole script is used up: one draw for the default design, two for a drawn one.
        EXPECT_EQ(Random::shared().remainingScripted(), 0u);
        EXPECT_EQ(SharedObject::shared().getDoorDesign(), c.design);
        EXPECT_EQ(frameName(open->leftDoor()), c.left);
        EXPECT_TRUE(open->isOpen());
        EXPECT_EQ(open->leftDoor()->getPosition(), Vec2(0, 284));
        EXPECT_EQ(open->rightDoor()->getPosition(), Vec2(320, 284));

        // The script is empty by now, so the same picture has to come from the design stored when
        // the open layer was made.
        auto closed = FusumaLayer::create(false);
        EXPECT_EQ(frameName(closed->leftDoor()), c.left);
        EXPECT_EQ(closed->leftDoor()->getPosition(), Vec2(160, 284));
        // The doors are anchored on their inner edges. At x = 160 the edges meet in the middle of
        // the 320-wide screen; at 0 and 320 each door lies just outside it.
        EXPECT_EQ(closed->leftDoor()->getAnchorPoint(), Vec2(1, 0.5f));
        EXPECT_EQ(closed->rightDoor()->getAnchorPoint(), Vec2(0, 0.5f));
    }
}

TEST_F(SceneManagerTest, DoorAnimationsMoveInATenthOfASecondWithTheirSounds) {
    auto& audio = RecordingAudio::installNew();
    auto scene = Director::shared().getRunningScene();
    auto doors = FusumaLayer::create(false);
    // The layer has to be in the running scene, or advancing the clock would not move its doors.
    scene->addChild(doors, 100010);
    doors->fusumaOpen();
    EXPECT_TRUE(doors->isOpen());
    headless.advance(0.1);
    EXPECT_EQ(doors->leftDoor()->getPosition(), Vec2(0, 284));
    EXPECT_EQ(doors->rightDoor()->getPosition(), Vec2(320, 284));
    doors->fusumaClose();
    // The flag changes with the call itself, before the doors have moved.
    EXPECT_FALSE(doors->isOpen());
    headless.advance(0.1);
    EXPECT_EQ(doors->rightDoor()->getPosition(), Vec2(160, 284));
    EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"se_fusuma_open.mp3", "se_fusuma_close.mp3"}));
    AudioEngine::install(nullptr);
}

TEST_F(SceneManagerTest, MissingDoorFramesFailTheLayer) {
    SpriteFrameCache::shared().removeAll();
    // A draw of 1 is not divisible by 3, so the default design is chosen; its frames were just
    // removed and create returns null.
    Random::shared().script({1});
    EXPECT_FALSE(FusumaLayer::create(true));
}
