/*
 * Owns the one installed audio engine and gives engines shared help with volumes and sound names.
 */
#include "engine/services/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/services/files.h"
#include "engine/services/recording_audio.h"

namespace yume {

namespace {
// A function-local static is built on first use, so the order of static initialisation doesn't
// matter.
std::unique_ptr<AudioEngine>& installed() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}
} // namespace

AudioEngine& AudioEngine::shared() {
    auto& engine = installed();
    if (!engine) engine = std::make_unique<RecordingAudio>();
    return *engine;
}

void AudioEngine::install(std::unique_ptr<AudioEngine> engine) {
    // The assignment destroys the previous engine, so a reference taken earlier from shared() must
    // not be kept across it.
    installed() = engine ? std::move(engine) : std::make_unique<RecordingAudio>();
}

float AudioEngine::clampVolume(float volume) {
    // std::clamp would let NaN through, since its comparisons are all false.
    if (std::isnan(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

std::string AudioEngine::resolveSound(const std::string& name) {
    std::string path = FileUtils::shared().fullPathForFilename(name);
    if (path.empty()) reportMissing(name);
    return path;
}

bool AudioEngine::soundExists(const std::string& name) {
    const bool found = FileUtils::shared().isFileExist(name);
    if (!found) reportMissing(name);
    return found;
}

void AudioEngine::reportMissing(const std::string& name) {
    // insert reports true only for a new name, so each engine logs a missing sound once.
    if (_reportedMissing.insert(name).second) log("#### sound not found: %s", name.c_str());
}

} // namespace yume
