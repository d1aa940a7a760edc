#pragma once
// What every game-level fixture hands back at its end: the scenes go first, then the recorded
// audio and host they used, then the settings store, so the next test starts from nothing.
#include "engine/nodes/director.h"
#include "engine/services/audio.h"
#include "engine/services/settings_store.h"
#include "platform/host.h"

namespace fixture {

inline void releaseGameServices() {
    yume::Director::shared().reset();
    yume::AudioEngine::install(nullptr);
    yume::Host::install(nullptr);
    yume::UserDefault::reset();
}

} // namespace fixture
