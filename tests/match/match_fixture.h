#pragma once
// The match on the headless backend: the fixture card atlas, a fresh writable directory with an
// empty settings store, recorded audio and host calls, and a running GameScene whose lists a
// test can lay out by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/sprite_frame.h"
#include "engine/backends/headless/headless.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/audio.h"
#include "engine/services/files.h"
#include "engine/services/random.h"
#include "engine/services/recording_audio.h"
#include "engine/services/settings_store.h"
#include "match/game_scene.h"
#include "match/round/rules_random.h"
#include "platform/host.h"
#include "platform/recording_host.h"

// GameScene with its lists open to the test.
class TableScene : public GameScene {
  public:
    using GameScene::_cardAllList;
    using GameScene::_cardEnemy_20_List;
    using GameScene::_cardEnemyGetList;
    using GameScene::_cardEnemyList;
    using GameScene::_cardFieldList;
    using GameScene::_cardNowGetList;
    using GameScene::_cardYour_1_List;
    using GameScene::_cardYour_20_List;
    using GameScene::_cardYourGetList;
    using GameScene::_cardYourList;
    using GameScene::_maskSprite;
    using GameScene::_round;
    using GameScene::roundState;
    using GameScene::syncLists;

    // The lists as the test laid them out become the round's: the round takes their ids, and
    // each card becomes the sprite of its id.
    void adoptLists() {
        const auto lists = savedLists();
        for (size_t i = 0; i < lists.size(); ++i) {
            roundState().lists[i].clear();
            for (const auto& c : *lists[i]) {
                roundState().lists[i].push_back(c->getCardIdNo());
                _sprites[static_cast<size_t>(c->getCardIdNo())] = c;
            }
        }
    }

    // A card of the round, added to the table as makeAllCard does.
    yume::Ptr<Card> card(int id) {
        yume::Ptr<Card> c = Card::gameSprite(id);
        if (c) addChild(c, kStockZ, id + kCardTagBase);
        return c;
    }
    CardList cards(const std::vector<int>& ids) {
        CardList list;
        for (int id : ids)
            list.push_back(card(id));
        return list;
    }
};

// Positions reached by moves, compared to a thousandth of a point.
#define EXPECT_AT(got, want)                                                                                 \
    do {                                                                                                     \
        const yume::Vec2 g_ = (got), w_ = (want);                                                            \
        EXPECT_NEAR(g_.x, w_.x, 1e-3);                                                                       \
        EXPECT_NEAR(g_.y, w_.y, 1e-3);                                                                       \
    } while (0)

inline std::vector<int> idsOf(const CardList& cards) {
    std::vector<int> ids;
    for (const auto& c : cards)
        ids.push_back(c->getCardIdNo());
    return ids;
}

struct MatchFixture {
    yume::Headless headless;
    std::filesystem::path writable;
    yume::RecordingAudio& audio;
    yume::RecordingHost& host;

    MatchFixture()
        : writable(std::filesystem::temp_directory_path() /
                   ("yume_match_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++))),
          audio(yume::RecordingAudio::installNew()), host(yume::RecordingHost::installNew()) {
        std::filesystem::remove_all(writable);
        std::filesystem::create_directories(writable);
        auto& files = yume::FileUtils::shared();
        files.setResourceRoot(YUME_TEST_FIXTURES);
        files.setSearchPaths({});
        files.setWritablePath(writable.string());
        yume::UserDefault::reset();
        yume::SpriteFrameCache::shared().removeAll();
        yume::SpriteFrameCache::shared().addSpriteFramesWithFile("cardTexture1.plist");
        yume::Log::shared().setEcho(false);
        // The rules' own draws, the same in every test unless a test scripts them.
        match::seedRulesRandom(kRulesSeed);
    }
    static constexpr uint64_t kRulesSeed = 20261225;
    ~MatchFixture() {
        yume::Director::shared().reset();
        yume::UserDefault::reset();
        yume::SpriteFrameCache::shared().removeAll();
        yume::AudioEngine::install(nullptr);
        yume::Host::install(nullptr);
        std::filesystem::remove_all(writable);
    }

    // A match scene, running, built after the settings of the test were written.
    template <class T = TableScene> yume::Ptr<T> runScene() {
        yume::Ptr<T> layer = yume::makeInit<T>();
        yume::Ptr<yume::Scene> scene = yume::Scene::create();
        scene->addChild(layer);
        yume::Director::shared().runWithScene(scene);
        return layer;
    }

  private:
    static int& counter() {
        static int n = 0;
        return n;
    }
};
