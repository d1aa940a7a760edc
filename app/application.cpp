#include "app/application.h"

#include <algorithm>

#include "app/load_data.h"
#include "app/scene_manager.h"
#include "app/screenshot.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/audio.h"
#include "engine/services/files.h"
#include "platform/social_setting.h"
#include "progress/keys.h"
#include "progress/shared_object.h"

using namespace yume;

namespace {

std::string withoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

} // namespace

const std::array<TagResource, 3>& Application::resources() {
    // Rows 1 and 2 are alike and all name one directory: the artwork comes in one size.
    static const std::array<TagResource, 3> rows = {{
        {{320, 563}, "img"},
        {{640, 1136}, "img"},
        {{640, 1136}, "img"},
    }};
    return rows;
}

int Application::chooseResourceRow(float frameWidth) {
    const auto& rows = resources();
    for (int i = 0; i < 2; ++i)
        if (frameWidth <= rows[static_cast<size_t>(i)].size.width) return i;
    return 2;
}

float Application::contentScaleFor(const TagResource& row) {
    return std::min(row.size.width / kScaleReference.width, row.size.height / kScaleReference.height);
}

std::vector<std::string> Application::searchPaths(const std::vector<std::string>& engineEntries,
                                                  const std::string& writableDir, const std::string& cacheDir,
                                                  const TagResource& row) {
    std::vector<std::string> paths = engineEntries;
    // The pack's own directories come first, so a file it ships always wins over one of the same
    // name in the writable directory (a download of an earlier version, or a hostile one); the
    // downloaded seasons add files of new names, found after them.
    paths.emplace_back(row.directory);
    for (const char* dir : {"sound", "data", "img/help", "img/char", "img/item"})
        paths.emplace_back(dir);
    std::string cachePath = withoutTrailingSlash(writableDir) + "/" + row.directory;
    log("Cache path %s", cachePath.c_str());
    paths.push_back(cachePath);
    paths.push_back(cacheDir);
    return paths;
}

bool Application::applicationDidFinishLaunching(Size framePixels) {
    launch(framePixels);
    return runTitle();
}

void Application::launch(Size framePixels) {
    Director& director = Director::shared();
    director.setFrameSize(framePixels);
    director.setDesignResolutionSize(kDesignSize.width, kDesignSize.height, ResolutionPolicy::ShowAll);

    FileUtils& files = FileUtils::shared();
    std::vector<std::string> engineEntries = files.getSearchPaths();
    // The resource root is the engine's own first entry.
    if (engineEntries.empty()) engineEntries.emplace_back("");
    const std::string writable = files.getWritablePath();

    _row = chooseResourceRow(director.getFrameSize().width);
    const TagResource& row = resources()[static_cast<size_t>(_row)];
    const float scale = contentScaleFor(row);
    director.setContentScaleFactor(scale);
    // On the desktop the writable cache is the writable directory itself.
    std::vector<std::string> paths = searchPaths(engineEntries, writable, writable, row);
    log("Select resource %d, scale %f", _row, static_cast<double>(scale));
    files.setSearchPaths(paths);

    LoadData::shared().loadSounds();
    SharedObject::shared().reflectSound();
    AudioEngine::shared().playBackgroundMusic(kTitleMusic, true);
    LoadData::shared().loadImages();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);

    SharedObject::shared().loadConfig();
    // The title runs the version check only while this is 0: once per launch.
    progress::set(progress::keys::kUpdateCheck, 0);
    progress::flush();
    SocialSetting::standBy();
}

bool Application::runTitle() {
    SceneManager& scenes = SceneManager::shared();
    Ptr<Scene> title = scenes.build(SceneManager::kTitle);
    if (!title) {
        log("#### no title scene to start with");
        return false;
    }
    scenes.runWithScene(title, SceneManager::kTitle);
    return true;
}

void Application::applicationDidEnterBackground() {
    // Nothing is saved here: a running round keeps its own save file up to date.
    Director::shared().stopAnimation();
    AudioEngine::shared().pauseBackgroundMusic();
    AudioEngine::shared().pauseAllEffects();
}

void Application::applicationWillEnterForeground() {
    Director::shared().startAnimation();
    AudioEngine::shared().resumeBackgroundMusic();
    AudioEngine::shared().resumeAllEffects();
}

void Application::saveScreenShot() {
    app::saveScreenShot();
}
