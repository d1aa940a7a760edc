#pragma once
// Particle descriptions read once: effects are spawned again and again (every capture sets the
// card on fire), and reading and parsing the property list each time cost more than the effect.
#include <string>
#include <unordered_map>

#include "engine/core/value.h"

namespace yume {

class ParticleConfigCache {
public:
    static ParticleConfigCache& shared();

    // The description in the file at `fullPath`; null when it cannot be read or is not a
    // particle file (logged each time, and not remembered, so a file put right is read again).
    const ValueMap* get(const std::string& fullPath);
    void clear() { _descriptions.clear(); }

private:
    std::unordered_map<std::string, ValueMap> _descriptions;
};

} // namespace yume
