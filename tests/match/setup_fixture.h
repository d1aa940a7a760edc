#pragma once
// A match scene built by its full set-up, as the scene manager builds it: the card atlas of the
// match fixture plus an atlas with the table's dressing, the overlays' buttons and the doors, and
// character pictures as separate files.
#include <fstream>
#include <string>

#include "app/scene_manager.h"
#include "match/save_file.h"
#include "match_fixture.h"
#include "progress/keys.h"
#include "tests/support/test_resources.h"

class SetupScene : public TableScene {
  public:
    using GameScene::_background;
    using GameScene::_cardEnemy_10_List;
    using GameScene::_cardEnemy_1_List;
    using GameScene::_cardEnemy_5_List;
    using GameScene::_cardYour_10_List;
    using GameScene::_cardYour_5_List;
    using GameScene::_enemyHpLabel;
    using GameScene::_enemyReachLabel;
    using GameScene::_fusumaLayer;
    using GameScene::_moodBackground;
    using GameScene::_playerHpLabel;
    using GameScene::_playerReachLabel;
    using GameScene::_stains;
    using GameScene::_winW;
    using GameScene::_yField;

    // The round's lists in the save file's order, as card ids.
    std::array<std::vector<int>, match::kSavedListCount> savedIds() {
        std::array<std::vector<int>, match::kSavedListCount> ids;
        const auto lists = savedLists();
        for (size_t i = 0; i < lists.size(); ++i)
            ids[i] = ::idsOf(*lists[i]);
        return ids;
    }
};

struct SetupFixture {
    fixture::Resources res{"match_setup"};
    MatchFixture f;

    SetupFixture() {
        res.addAtlas("table.plist", {{"background_premire.jpg", 32, 56},
                                     {"background_woman.jpg", 32, 56},
                                     {"background_game_mask.png", 32, 56},
                                     {"bg_yogore_0.png", 24, 16},
                                     {"bg_yogore_1.png", 24, 16},
                                     {"bg_yogore_2.png", 24, 16},
                                     {"line_blood.png", 80, 4},
                                     {"white_back.png", 10, 10},
                                     {"zoom_back_0.jpg", 160, 40},
                                     {"char_img_dummy.png", 28, 28},
                                     {"char_str_dummy.png", 28, 6},
                                     {"char_pr_dummy.png", 40, 5},
                                     {"char_img_name_bg.png", 20, 4},
                                     {"btn_half_yaku.png", 30, 15},
                                     {"btn_half_yaku_on.png", 30, 15},
                                     {"fusuma_l_0.jpg", 16, 56},
                                     {"fusuma_r_0.jpg", 16, 56}});
        yume::FileUtils::shared().addSearchPath(res.dir.string());
        yume::SpriteFrameCache::shared().addSpriteFramesWithFile("table.plist");
        // Character 7 brings its own pictures; the others fall back to the atlas stand-ins.
        fixture::savePng(res.dir / "char_img_7.png", 30, 30, 0xffffffff);
        fixture::savePng(res.dir / "char_str_7.png", 30, 8, 0xffffffff);
        fixture::savePng(res.dir / "char_pr_7.png", 50, 6, 0xffffffff);
        for (const char* music : {"bgm_game_0.mp3", "bgm_game_1.mp3"})
            std::ofstream(res.dir / music) << "music";
        SceneManager::shared().registerBuilder(SceneManager::kTitle, [] { return yume::Scene::create(); });
        SceneManager::shared().registerBuilder(SceneManager::kFinalResult,
                                               [] { return yume::Scene::create(); });
        SceneManager::shared().setCurrentScene(SceneManager::kMatch);
    }

    // The scene as GameScene::scene() builds it, running.
    yume::Ptr<SetupScene> build() {
        yume::Ptr<SetupScene> layer = yume::makeInit<SetupScene>();
        if (!layer || !layer->setUpMatch()) return nullptr;
        yume::Ptr<yume::Scene> scene = yume::Scene::create();
        scene->addChild(layer);
        yume::Director::shared().runWithScene(scene);
        return layer;
    }
};
