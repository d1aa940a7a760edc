/*
 * Gives each test a known set of process-wide services and game data, then brings up the final
 * result by the same scene switch that follows a match. A test stores its settings first, calls
 * showFinalResult, and from there drives the scene with taps, the back key and headless time. The
 * lookup helpers find nodes by picture, text or type, and expectPlaced compares one with its
 * expected layout. What SetUp changes in the shared services has to be undone in TearDown, because
 * those services outlive the fixture.
 */
#pragma once
// The final result scene and the ending on the headless backend: the atlas frames they show, a
// season file with a few items and one opponent, one item picture as a file of its own, particle
// files, the word lists, a fresh settings store, recorded audio and a fixed clock. The title is a
// plain scene counted each time it is built.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/scene_manager.h"
#include "engine/backends/headless/headless.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/label.h"
#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "engine/services/plist.h"
#include "engine/services/random.h"
#include "engine/services/recording_audio.h"
#include "engine/services/settings_store.h"
#include "platform/host.h"
#include "platform/recording_host.h"
#include "progress/shared_object.h"
#include "results/score_scene.h"
#include "tests/support/released_services.h"
#include "tests/support/test_resources.h"

inline constexpr int64_t kFinalResultNow = 1704283200; // 2024-01-03 12:00:00 UTC

struct FinalResultTest : ::testing::Test {
    yume::Headless headless;
    fixture::Resources res{"final_result"};
    // Borrowed from the recorder that SetUp installs, and null until then.
    yume::RecordingAudio* audio = nullptr;
    int titlesBuilt = 0;
    // Kept as a member so that the file on disk and the table in SharedObject are filled from the
    // same data.
    yume::ValueMap season1;

    // Runs before the test stores anything. A failed assertion here skips the test body, but
    // TearDown still runs.
    void SetUp() override {
        // Small pictures: the layout is fixed by anchors and points, not by the artwork's size.
        res.addAtlas("final_result.plist", {{"background_result_win.jpg", 64, 114},
                                            {"background_result.jpg", 64, 114},
                                            {"background_result_mask.png", 40, 30},
                                            {"tsuki.png", 24, 24},
                                            {"background_result_win_1.png", 64, 40},
                                            {"background_result_win_3.png", 64, 50},
                                            {"background_result_win_4.png", 60, 40},
                                            {"label_win.png", 48, 16},
                                            {"label_lose.png", 48, 16},
                                            {"frame_item.png", 40, 40},
                                            {"item_dummy.jpg", 40, 40},
                                            {"btn_half_wall.png", 28, 10},
                                            {"btn_half_wall_on.png", 28, 10},
                                            {"icon_new.png", 8, 4},
                                            {"btn_half_finish.png", 28, 10},
                                            {"btn_half_finish_on.png", 28, 10},
                                            {"fusuma_l_0.jpg", 32, 114},
                                            {"fusuma_r_0.jpg", 32, 114},
                                            {"char_frame_dummy.jpg", 54, 66},
                                            {"frame_char.png", 54, 66},
                                            {"touch.png", 44, 6}});
        // picture() tells atlas pictures apart by the frames registered here; without them it
        // would fall back to comparing file names.
        ASSERT_TRUE(yume::SpriteFrameCache::shared().addSpriteFramesWithFile("final_result.plist"));
        // Deliberately outside the atlas, so item 111 is the one item with artwork of its own; 112
        // to 119 have none and show the dummy frame.
        fixture::savePng(res.dir / "item_111.jpg", 40, 40, 0xc08040ff);
        // Four particles keep the frames cheap. The duration of -1 sets no end, so the confetti is
        // still active at 60.4 s in the ending test and stops only when the ending stops it.
        for (const char* particle : {"sakura_fubuki_win.plist", "kamifubuki_x_title.plist"})
            writeResource(particle,
                          yume::ValueMap{{"maxParticles", 4}, {"duration", -1}, {"particleLifespan", 1}});
        using V = yume::Value;
        using yume::ValueMap;
        using yume::ValueVector;
        // Numbers appear both as integers (111) and as strings ("112", "101"), so the code that
        // looks up entries has to cope with either form. Items 113 to 119 are left out to cover
        // the case without an entry.
        season1 = ValueMap{
            {"char_list", ValueVector{V(ValueMap{{"char_no", "101"}, {"char_pr", "また会いましょう。"}})}},
            {"item_list",
             ValueVector{
                 V(ValueMap{{"item_no", 111}, {"item_name", "貝殻の根付"}, {"item_desc", "桜色の貝殻"}}),
                 V(ValueMap{{"item_no", "112"}, {"item_name", "手ぬぐい"}, {"item_desc", "波の模様"}})}}};
        writeResource("season_1.plist", season1);

        yume::UserDefault::reset();
        audio = &yume::RecordingAudio::installNew();
        yume::RecordingHost::installNew();
        // Set before any scene is built, so nothing the scene takes from the clock varies between
        // runs.
        yume::Clock::shared().setFixed(kFinalResultNow);
        yume::Log::shared().setEcho(false);
        auto& shared = SharedObject::shared();
        shared.setWordList(ValueVector{V("一期一会"), V("花鳥風月")});
        shared.setWordDescList(ValueVector{V("一生に一度の出会い"), V("自然の美しさ")});
        shared.setSeasonTable(ValueMap{{"season_1.plist", V(season1)}});
        shared.setDoorDesign(SharedObject::kDefaultDoorDesign);
        // The builder captures this fixture, so it must not stay registered after the test;
        // TearDown replaces it with null.
        SceneManager::shared().registerBuilder(SceneManager::kTitle, [this] {
            ++titlesBuilt;
            return yume::Scene::create();
        });
    }
    void TearDown() override {
        // Comes first because the registered builder still points at this fixture and its counter.
        SceneManager::shared().registerBuilder(SceneManager::kTitle, nullptr);
        // The current scene is shared state too: a test that ends inside the ending would
        // otherwise leave the final result as the current scene for the next one.
        SceneManager::shared().setCurrentScene(SceneManager::kTitle);
        fixture::releaseGameServices();
        yume::Clock::shared().useSystem();
        auto& shared = SharedObject::shared();
        shared.setWordList({});
        shared.setWordDescList({});
        shared.setSeasonTable({});
    }

    void writeResource(const std::string& name, const yume::ValueMap& contents) {
        yume::writeFileAtomically((res.dir / name).string(), yume::plist::serialize(yume::Value(contents)));
    }
    // Settings as the finished match left them.
    void store(const std::string& key, int value) {
        // Sets the value in the shared store without flushing it; storeOnDisk is the variant for
        // values that onDisk has to see.
        yume::UserDefault::shared().setIntegerForKey(key, value);
    }
    void storeOnDisk(const std::string& key, int value) {
        store(key, value);
        yume::UserDefault::shared().flush();
    }
    // Reads the live store, flushed or not, where onDisk reads the file. Both give -9999 for a
    // missing key, which keeps it distinct from a stored 0.
    int stored(const std::string& key) const {
        return yume::UserDefault::shared().getIntegerForKey(key, -9999);
    }
    // What a fresh store reads back from the file on disk.
    int onDisk(const std::string& key) const {
        // A second store on the same path knows only the file, so a value that was set but never
        // flushed is not found here.
        yume::UserDefault fresh(yume::UserDefault::shared().path());
        return fresh.getIntegerForKey(key, -9999);
    }

    // The match has closed its doors and switches to the final result.
    ScoreScene* showFinalResult() {
        // An empty scene stands in for the match, so that the final result is entered by a switch
        // and not as the first scene. Its builder is registered just for that switch and removed
        // right after.
        auto& scenes = SceneManager::shared();
        scenes.registerBuilder(SceneManager::kFinalResult, [] { return ScoreScene::scene(); });
        scenes.runWithScene(yume::Scene::create(), SceneManager::kMatch);
        scenes.switchToScene(SceneManager::kFinalResult);
        scenes.registerBuilder(SceneManager::kFinalResult, nullptr);
        yume::Scene* scene = yume::Director::shared().getRunningScene();
        // Null covers a switch that did not happen, no running scene, and a scene without
        // children; callers assert the result.
        if (scenes.getCurrentScene() != SceneManager::kFinalResult || !scene || scene->getChildren().empty())
            return nullptr;
        // The ScoreScene is expected as the scene's first child; another type there also gives
        // null. The running scene owns it, so a caller that reads it after leaving needs a Ptr of
        // its own.
        return dynamic_cast<ScoreScene*>(scene->getChildren().front().get());
    }
    // The last music asked for (the test pack has no sound files, so none is found).
    yume::AudioEvent lastMusic() const {
        // Walks backwards past sound effects and stops to the latest request. With no music
        // requested the result is a default event, so a check of its name fails normally.
        for (auto it = audio->events().rbegin(); it != audio->events().rend(); ++it)
            if (it->kind == yume::AudioEvent::Kind::PlayMusic) return *it;
        return {};
    }
    bool onTitle() const { return SceneManager::shared().getCurrentScene() == SceneManager::kTitle; }

    // The child of `parent` showing the atlas frame or the image file `name`.
    static yume::Sprite* picture(const yume::Node* parent, const std::string& name) {
        // The atlas decides how to compare: "label_win.png" is a known frame and is matched by
        // frame, while "item_111.jpg" is not and is matched by the file name of the sprite's
        // texture. Only direct children are searched, and the first match wins.
        yume::SpriteFrame* frame = yume::SpriteFrameCache::shared().getSpriteFrameByName(name);
        for (const auto& child : parent->getChildren()) {
            auto* sprite = dynamic_cast<yume::Sprite*>(child.get());
            if (!sprite) continue;
            if (frame && sprite->getSpriteFrame() == frame) return sprite;
            if (!frame && sprite->getTexture() &&
                std::filesystem::path(sprite->getTexture()->getPath()).filename() == name)
                return sprite;
        }
        return nullptr;
    }
    // Needs the exact text, looks at direct children only and gives null if none has it.
    static yume::Label* label(const yume::Node* parent, const std::string& text) {
        for (const auto& child : parent->getChildren())
            if (auto* l = dynamic_cast<yume::Label*>(child.get()); l && l->getString() == text) return l;
        return nullptr;
    }
    // Keeps the order of the children and also accepts types derived from T. The pointers are
    // borrowed and last only as long as the parent keeps the nodes.
    template <class T> static std::vector<T*> childrenOf(const yume::Node* parent) {
        std::vector<T*> found;
        for (const auto& child : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(child.get())) found.push_back(t);
        return found;
    }
    void tapOn(yume::Node* node) {
        // Ends this helper only, not the calling test, which goes on without the tap.
        ASSERT_TRUE(node);
        // World coordinates are needed because the node may sit inside moved or scaled parents,
        // while the tap is given in screen points.
        const yume::Rect box = node->getWorldBoundingBox();
        headless.tap({box.getMidX(), box.getMidY()});
    }
};

// One node of a screen as the layout fixes it.
struct Placement {
    // Only labels the failure messages; expectPlaced does not compare it with what the node shows,
    // so descriptive words such as "item name" are fine.
    std::string what; // frame, file or text
    yume::Vec2 anchor;
    yume::Vec2 position;
    int z;
    float scale = 1;
};

// A missing node ends the check, but the other comparisons all run, so one failure reports every
// wrong value. The position is relative to the parent and may be off by 0.01 to absorb rounding;
// anchor and z must match exactly.
inline void expectPlaced(const yume::Node* node, const Placement& p) {
    ASSERT_TRUE(node) << p.what << " is missing";
    EXPECT_EQ(node->getAnchorPoint(), p.anchor) << p.what;
    EXPECT_NEAR(node->getPositionX(), p.position.x, 0.01) << p.what;
    EXPECT_NEAR(node->getPositionY(), p.position.y, 0.01) << p.what;
    EXPECT_EQ(node->getLocalZOrder(), p.z) << p.what;
    EXPECT_FLOAT_EQ(node->getScale(), p.scale) << p.what;
}
