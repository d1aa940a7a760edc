/*
 * Maps scene types to three builder slots and swaps the running scene for a newly built one.
 * Creating the shared instance also connects the back-to-title action, and builders must be
 * registered before a scene is asked for.
 */
#include "app/scene_manager.h"

#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "progress/shared_object.h"

using namespace yume;

SceneManager& SceneManager::shared() {
    static SceneManager* instance = new SceneManager(); // lives to the end of the process
    return *instance;
}

SceneManager::SceneManager() {
    // The shared back-to-title button switches scenes through here.
    SharedObject::setTitleSwitcher([] { SceneManager::shared().switchToScene(kTitle); });
}

int SceneManager::kindOf(int type) {
    if (type == kTitle) return 0;
    if (type == kFinalResult) return 2;
    return 1;
}

void SceneManager::registerBuilder(int type, Builder builder) { _builders[kindOf(type)] = std::move(builder); }

void SceneManager::runWithScene(Scene* scene, int type) {
    Director::shared().runWithScene(scene);
    setCurrentScene(type);
}

Ptr<Scene> SceneManager::build(int type) const {
    const Builder& builder = _builders[kindOf(type)];
    return builder ? builder() : nullptr;
}

void SceneManager::switchToScene(int type) {
    // Compares types, not kinds: going from 2 to 3 builds a new match. The current type starts at
    // 0, so a switch to the title does nothing until another type is set.
    if (type == _currentScene) return;
    Ptr<Scene> scene = build(type);
    // A failed build leaves the running scene and the current type as they were.
    if (!scene) {
        log("#### no scene for type %d", type);
        return;
    }
    Director::shared().replaceScene(scene);
    setCurrentScene(type);
}
