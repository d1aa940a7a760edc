/*
 * Brings the engine up for a desktop window and pauses or resumes frames and sound around the
 * background. The frame width selects a row of the resource table, and that row yields both the
 * content scale and the artwork directory put into the search paths. The search paths must be set
 * before the preloads, because those name their files without a directory. The chosen row index
 * stays in _row for later queries.
 */
#include "app/desktop_startup.h"

#include <algorithm>

#include "app/load_data.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/audio.h"
#include "engine/services/files.h"

using namespace yume;

namespace {

// The size check keeps a lone slash, so the root directory does not turn into an empty string;
// data// becomes data.
std::string withoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

} // namespace

const std::array<TagResource, 3>& DesktopStartup::resources() {
    // Rows 1 and 2 are alike and all name one directory: the artwork comes in one size.
    static const std::array<TagResource, 3> rows = {{
        {{320, 563}, "img"},
        {{640, 1136}, "img"},
        {{640, 1136}, "img"},
    }};
    return rows;
}

// A width of 320 takes row 0, 321 to 640 takes row 1 and 641 takes row 2; the height plays no
// part.
int DesktopStartup::chooseResourceRow(float frameWidth) {
    const auto& rows = resources();
    for (int i = 0; i < 2; ++i)
        if (frameWidth <= rows[static_cast<size_t>(i)].size.width) return i;
    return 2;
}

// The smaller ratio wins, so the tighter side decides: row 0 gives min(320/320, 563/480) = 1, rows
// 1 and 2 give min(2, 2.37) = 2.
float DesktopStartup::contentScaleFor(const TagResource& row) {
    return std::min(row.size.width / kScaleReference.width, row.size.height / kScaleReference.height);
}

std::vector<std::string> DesktopStartup::searchPaths(const std::vector<std::string>& engineEntries,
                                                     const std::string& writableDir, const std::string& cacheDir,
                                                     const TagResource& row) {
    std::vector<std::string> paths = engineEntries;
    // Downloaded season content lands in the writable directory, so it is found before the
    // resource file of the same name.
    std::string cachePath = withoutTrailingSlash(writableDir) + "/" + row.directory;
    log("Cache path %s", cachePath.c_str());
    paths.push_back(cachePath);
    paths.emplace_back(row.directory);
    paths.push_back(cacheDir);
    for (const char* dir : {"sound", "data", "img/help", "img/char", "img/item"}) paths.emplace_back(dir);
    return paths;
}

void DesktopStartup::launch(Size framePixels) {
    Director& director = Director::shared();
    director.setFrameSize(framePixels);
    director.setDesignResolutionSize(kDesignSize.width, kDesignSize.height, ResolutionPolicy::ShowAll);

    FileUtils& files = FileUtils::shared();
    std::vector<std::string> engineEntries = files.getSearchPaths();
    // The resource root is the engine's own first entry.
    if (engineEntries.empty()) engineEntries.emplace_back("");
    const std::string writable = files.getWritablePath();

    // The width is read back from the director, so setFrameSize has to come first.
    _row = chooseResourceRow(director.getFrameSize().width);
    const TagResource& row = resources()[static_cast<size_t>(_row)];
    const float scale = contentScaleFor(row);
    director.setContentScaleFactor(scale);
    // On the desktop the writable cache is the writable directory itself.
    std::vector<std::string> paths = searchPaths(engineEntries, writable, writable, row);
    log("Select resource %d, scale %f", _row, static_cast<double>(scale));
    files.setSearchPaths(paths);

    LoadData::shared().loadSounds();
    LoadData::shared().loadImages();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
}

void DesktopStartup::enterBackground() {
    Director::shared().stopAnimation();
    AudioEngine::shared().pauseBackgroundMusic();
    AudioEngine::shared().pauseAllEffects();
}

void DesktopStartup::enterForeground() {
    Director::shared().startAnimation();
    AudioEngine::shared().resumeBackgroundMusic();
    AudioEngine::shared().resumeAllEffects();
}
