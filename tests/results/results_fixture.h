#pragma once
// The round result on the headless backend: a fake match scene behind the narrow interface the
// overlay uses, the atlas frames it shows, a fresh writable directory with its settings store,
// recorded audio and host calls, and a fixed clock (Wednesday 3 January 2024, 12:00 UTC).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/backends/headless/headless.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/clock.h"
#include "engine/services/recording_audio.h"
#include "engine/services/settings_store.h"
#include "platform/host.h"
#include "platform/recording_host.h"
#include "progress/shared_object.h"
#include "results/score_layer.h"
#include "tests/support/released_services.h"
#include "tests/support/test_resources.h"

// The match scene as the overlay sees it.
class FakeMatch : public yume::Layer, public RoundResultSource {
  public:
    int result = 1;
    std::vector<int> cards{11, 14, 31, 34};
    RoundYaku yaku{{"三光", "かす"}, {"5文", "1文"}, 6};
    int exp = 0;

    int yakuAsked = 0, kamifubuki = 0, restarts = 0, finishes = 0;
    bool touchEnabled = true, yakuButtonVisible = true;

    int roundResult() const override { return result; }
    std::vector<int> winnerCardIds() const override { return cards; }
    RoundYaku winnerYaku() override {
        ++yakuAsked;
        return yaku;
    }
    int roundExp() const override { return exp; }
    void makeKamifubuki() override { ++kamifubuki; }
    void setYakuButtonVisible(bool visible) override { yakuButtonVisible = visible; }
    void setMatchTouchEnabled(bool enabled) override { touchEnabled = enabled; }
    void restart() override { ++restarts; }
    void finishGame() override { ++finishes; }
};

inline constexpr int64_t kWednesdayNoon = 1704283200; // 2024-01-03 12:00:00 UTC

struct ResultsTest : ::testing::Test {
    yume::Headless headless;
    fixture::Resources res{"results"};
    yume::RecordingAudio* audio = nullptr;
    yume::RecordingHost* host = nullptr;
    yume::Ptr<FakeMatch> match;

    void SetUp() override {
        res.addAtlas("results.plist", {{"title_bg_mask.png", 64, 64},
                                       {"label_win.png", 240, 80},
                                       {"label_lose.png", 240, 80},
                                       {"win_back_0.png", 320, 200},
                                       {"win_back_1.png", 320, 200},
                                       {"lose_back.png", 320, 200},
                                       {"kirakira.png", 30, 30},
                                       {"notice_levelup.jpg", 260, 200},
                                       {"btn_half_close.png", 140, 48},
                                       {"btn_half_close_on.png", 140, 48},
                                       {"btn_half_finish.png", 140, 48},
                                       {"btn_half_finish_on.png", 140, 48},
                                       {"btn_half_menu_saikai.png", 140, 48},
                                       {"btn_half_menu_saikai_on.png", 140, 48},
                                       {"btn_half_chudan.png", 140, 48},
                                       {"btn_half_chudan_on.png", 140, 48},
                                       {"btn_twitter.png", 100, 36},
                                       {"btn_twitter_on.png", 100, 36},
                                       {"btn_twitter_gold.png", 100, 36},
                                       {"btn_twitter_gold_on.png", 100, 36},
                                       {"fukidashi_twitter_100.png", 96, 36},
                                       {"fukidashi_twitter_500.png", 96, 36},
                                       {"fukidashi_twitter_1000.png", 96, 36},
                                       {"fukidashi_twitter_2000.png", 96, 36},
                                       {"fukidashi_twitter_5000.png", 96, 36}});
        ASSERT_TRUE(yume::SpriteFrameCache::shared().addSpriteFramesWithFile("results.plist"));
        yume::UserDefault::reset();
        audio = &yume::RecordingAudio::installNew();
        host = &yume::RecordingHost::installNew();
        yume::Clock::shared().setFixed(kWednesdayNoon);
        yume::Log::shared().setEcho(false);
        SharedObject::shared().setCurrentSeasonDic({});
        match = yume::makeInit<FakeMatch>();
        auto scene = yume::Scene::create();
        scene->addChild(match);
        yume::Director::shared().runWithScene(scene);
    }
    void TearDown() override {
        fixture::releaseGameServices();
        yume::Clock::shared().useSystem();
        SharedObject::shared().setCurrentSeasonDic({});
    }

    // Settings written before the overlay is built.
    void store(const std::string& key, int value) {
        yume::UserDefault::shared().setIntegerForKey(key, value);
    }
    void store(const std::string& key, const std::string& value) {
        yume::UserDefault::shared().setStringForKey(key, value);
    }
    // What a fresh store reads back from the file on disk.
    int onDisk(const std::string& key, int defaultValue = -9999) const {
        yume::UserDefault fresh(yume::UserDefault::shared().path());
        return fresh.getIntegerForKey(key, defaultValue);
    }

    // showScore of the match scene: the table's touch off, the overlay over it at z 200.
    yume::Ptr<ScoreLayer> showScore() {
        match->setMatchTouchEnabled(false);
        yume::Ptr<ScoreLayer> layer = ScoreLayer::create(match.get());
        if (layer) match->addChild(layer, ScoreLayer::kZInScene);
        return layer;
    }

    static std::string text(yume::Node* parent, int tag) {
        auto* label = parent ? dynamic_cast<yume::Label*>(parent->getChildByTag(tag)) : nullptr;
        return label ? label->getString() : "<none>";
    }
    // A tap on the middle of a node, then one frame.
    void tapOn(yume::Node* node) {
        ASSERT_TRUE(node);
        const yume::Rect box = node->getWorldBoundingBox();
        headless.tap({box.getMidX(), box.getMidY()});
    }
    // Runs the presentation until the buttons of its end are up (or the level-up notice).
    bool runToEnd(ScoreLayer& layer) {
        return runUntil([&] {
            yume::MenuItem* share = layer.getButton(ScoreLayer::kTagShare);
            return (share && share->isVisible()) || layer.getCloseMenu();
        });
    }
    // Runs frames until the condition holds or `seconds` have passed.
    template <class F> bool runUntil(F done, double seconds = 30) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (done()) return true;
            headless.frame(1.0 / 60);
        }
        return done();
    }
};
