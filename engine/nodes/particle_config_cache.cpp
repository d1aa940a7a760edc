#include "engine/nodes/particle_config_cache.h"

#include "engine/core/log.h"
#include "engine/services/files.h"

namespace yume {

ParticleConfigCache& ParticleConfigCache::shared() {
    static ParticleConfigCache instance;
    return instance;
}

const ValueMap* ParticleConfigCache::get(const std::string& fullPath) {
    auto known = _descriptions.find(fullPath);
    if (known != _descriptions.end()) return &known->second;
    ValueMap d = FileUtils::shared().getValueMapFromFile(fullPath);
    if (d.empty() || !d.count("maxParticles")) {
        log("#### %s is not a particle file", fullPath.c_str());
        return nullptr;
    }
    return &_descriptions.emplace(fullPath, std::move(d)).first->second;
}

} // namespace yume
