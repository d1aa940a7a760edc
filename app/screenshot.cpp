/*
 * Draws the running scene once more into an off-screen texture and saves it as the share picture.
 * A missing scene, a missing target and a failed write all leave saved false, so they share one
 * log line and one removal.
 */
#include "app/screenshot.h"

#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/render_texture.h"
#include "engine/nodes/scene.h"
#include "engine/services/files.h"

using namespace yume;

namespace app {

std::string screenshotPath() {
    return FileUtils::shared().getWritablePath() + kScreenshotFileName;
}

bool saveScreenShot() {
    auto& director = Director::shared();
    const Size frame = director.getFrameSize();
    const int width = static_cast<int>(frame.width);
    const int height = static_cast<int>(frame.height);
    Scene* scene = director.getRunningScene();
    Ptr<RenderTexture> target = scene ? RenderTexture::create(width, height) : nullptr;
    bool saved = false;
    if (target) {
        target->begin();
        director.drawScene(target->getRenderer());
        target->end();
        // Only the bare name goes in here, while the removal below uses the full path; both have
        // to lead to the same file.
        saved = target->saveToFile(kScreenshotFileName);
    }
    if (!saved) {
        log("#### saveScreenShot failed (%dx%d, scene %s)", width, height, scene ? "running" : "none");
        FileUtils::shared().removeFile(screenshotPath());
    }
    return saved;
}

} // namespace app
