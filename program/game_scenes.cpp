/*
 * Gives the shared scene manager one builder per scene type. Registering creates no scene; each is
 * made when its builder is called.
 */
#include "program/game_scenes.h"

#include "app/scene_manager.h"
#include "match/game_scene.h"
#include "results/score_scene.h"
#include "title/title_scene.h"

void registerGameScenes() {
    SceneManager& scenes = SceneManager::shared();
    scenes.registerBuilder(SceneManager::kTitle, [] { return TitleScene::scene(); });
    scenes.registerBuilder(SceneManager::kMatch, [] { return GameScene::scene(); });
    scenes.registerBuilder(SceneManager::kFinalResult, [] { return ScoreScene::scene(); });
}
