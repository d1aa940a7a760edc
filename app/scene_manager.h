#pragma once
// Replaces the running scene by scene type: 0 the title, 4 the final result, any other value the
// standard match. The program that runs the game registers the builder of each kind, so this
// folder knows none of the scenes it switches between.
#include <functional>

#include "engine/core/ref.h"
#include "engine/nodes/scene.h"

class SceneManager {
public:
    enum SceneType { kTitle = 0, kMatch = 2, kFinalResult = 4 };
    using Builder = std::function<yume::Ptr<yume::Scene>()>;

    static SceneManager& shared();

    // The builder for the scenes of `type`'s kind (title, final result, or match for any other).
    void registerBuilder(int type, Builder builder);
    // A new scene of `type`'s kind from its registered builder; null when none is registered.
    yume::Ptr<yume::Scene> build(int type) const;
    // The first scene of the process.
    void runWithScene(yume::Scene* scene, int type);
    // Ignored when `type` is already current; otherwise builds the scene and replaces the running
    // one at once.
    void switchToScene(int type);
    void setCurrentScene(int type) { _currentScene = type; }
    int getCurrentScene() const { return _currentScene; }

private:
    SceneManager();
    static int kindOf(int type);
    Builder _builders[3];
    int _currentScene = 0;
};
