// The once-per-launch version check: the title asks the server, and the check ends by starting
// the title, or with the update prompt or the download dialog over it.
#include "engine/core/log.h"
#include "engine/services/clock.h"
#include "online/version_check.h"
#include "title/title_scene.h"

void TitleScene::checkVersion() {
    yume::log("checkVersion %d", static_cast<int>(yume::Clock::shared().now()));
    VersionCheck::start(*this);
}
