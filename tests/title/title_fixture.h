#pragma once
// The title on the headless backend with the generated content pack: the application's launch
// into a fresh writable directory, recorded audio and host calls, a fixed clock, and helpers that
// tap, drag and look up what the title built.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/application.h"
#include "app/scene_manager.h"
#include "engine/assets/sprite_frame.h"
#include "engine/backends/headless/headless.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "engine/services/recording_audio.h"
#include "engine/services/settings_store.h"
#include "online/server_address.h"
#include "platform/host.h"
#include "platform/recording_host.h"
#include "progress/shared_object.h"
#include "tests/support/released_services.h"
#include "tests/support/test_resources.h"
#include "title/title_scene.h"

inline constexpr int64_t kWednesdayNoon = 1704283200; // 2024-01-03 12:00:00 UTC

struct TitleTest : ::testing::Test {
    yume::Headless headless;
    std::filesystem::path writable = fixture::makeDir("title");
    yume::RecordingAudio* audio = nullptr;
    yume::RecordingHost* host = nullptr;
    int matchesBuilt = 0;

    void SetUp() override {
        yume::Log::shared().setEcho(false);
        auto& files = yume::FileUtils::shared();
        files.setResourceRoot(YUME_CONTENT_DIR);
        files.setWritablePath(writable.string());
        files.setSearchPaths({});
        yume::SpriteFrameCache::shared().removeAll();
        yume::UserDefault::reset();
        audio = &yume::RecordingAudio::installNew();
        host = &yume::RecordingHost::installNew();
        yume::Clock::shared().setFixed(kWednesdayNoon);
        // No content server: the version check takes its offline path at once.
        online::setServerUrlOverride("");
        auto& scenes = SceneManager::shared();
        scenes.registerBuilder(SceneManager::kTitle, [] { return TitleScene::scene(); });
        // The match itself is not under test here: an empty scene stands for it.
        scenes.registerBuilder(SceneManager::kMatch, [this] {
            ++matchesBuilt;
            return yume::Scene::create();
        });
    }
    void TearDown() override {
        fixture::releaseGameServices();
        yume::Clock::shared().useSystem();
        online::setServerUrlOverride(std::nullopt);
        SceneManager::shared().registerBuilder(SceneManager::kTitle, nullptr);
        SceneManager::shared().registerBuilder(SceneManager::kMatch, nullptr);
        SceneManager::shared().setCurrentScene(SceneManager::kTitle);
        std::filesystem::remove_all(writable);
    }

    // Settings written before the title is built.
    static void store(const std::string& key, int value) {
        yume::UserDefault::shared().setIntegerForKey(key, value);
    }
    static int stored(const std::string& key, int defaultValue = -9999) {
        return yume::UserDefault::shared().getIntegerForKey(key, defaultValue);
    }

    // A launch as the program makes it, with the title as its first scene.
    TitleScene* launch() {
        Application application;
        EXPECT_TRUE(application.applicationDidFinishLaunching({640, 1136}));
        headless.frame(1.0 / 60);
        return title();
    }
    static TitleScene* title() {
        yume::Scene* scene = yume::Director::shared().getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<TitleScene*>(scene->getChildren().front().get());
    }

    // The button of `btnNo` in a hit list.
    static yume::Node* button(const std::vector<yume::Node*>& hitList, int btnNo) {
        for (yume::Node* node : hitList)
            if (node->getTag() == btnNo) return node;
        return nullptr;
    }
    // Where a node's middle is on the screen.
    static yume::Vec2 middleOf(const yume::Node* node) {
        const yume::Rect box = node->getWorldBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
    // A touch that begins at `from` and ends `dy` points lower.
    void press(yume::Vec2 from, float dy = 0) {
        headless.touchBegan(from);
        headless.frame(1.0 / 60);
        if (dy != 0) {
            headless.touchMoved({from.x, from.y - dy});
            headless.frame(1.0 / 60);
        }
        headless.touchEnded({from.x, from.y - dy});
        headless.frame(1.0 / 60);
    }
    void tapButton(const std::vector<yume::Node*>& hitList, int btnNo) {
        yume::Node* node = button(hitList, btnNo);
        ASSERT_TRUE(node) << btnNo;
        press(middleOf(node));
    }
    static bool showsFrame(const yume::Node* node, const std::string& frame) {
        auto* sprite = dynamic_cast<const yume::Sprite*>(node);
        return sprite && sprite->getSpriteFrame() &&
               sprite->getSpriteFrame() == yume::SpriteFrameCache::shared().getSpriteFrameByName(frame);
    }
    // The first child of `parent` showing `frame`.
    static yume::Node* childShowing(const yume::Node* parent, const std::string& frame) {
        for (const auto& child : parent->getChildren())
            if (showsFrame(child.get(), frame)) return child.get();
        return nullptr;
    }
};
