// The once-per-launch version check. The check against the server is not wired in yet, so it
// takes its failure path at once: the title as it is.
#include "engine/core/log.h"
#include "title/title_scene.h"

void TitleScene::checkVersion() {
    yume::log("checkVersion %d", static_cast<int>(_now));
    startTitle();
}
