#pragma once
// Particle descriptions read once: effects are spawned again and again (every capture sets the
// card on fire), and reading and parsing the property list each time cost more than the effect.
// An entry serves while its file is the one it was read from (same file, size and modification
// time); a file written again, in place or through a new file renamed over it, is read again.
#include <cstdint>
#include <ctime>
#include <string>
#include <unordered_map>

#include "engine/nodes/particle_description.h"

namespace yume {

class ParticleConfigCache {
public:
    static ParticleConfigCache& shared();

    // The description in the file at `fullPath`; null when it cannot be read or is not a
    // particle file (logged each time, and not remembered, so a file put right is read again).
    // The description stays valid until the next get() of the same file.
    const ParticleDescription* get(const std::string& fullPath);
    void clear() { _entries.clear(); }

    // What tells one version of a file from the next.
    struct FileStamp {
        uint64_t inode = 0;
        int64_t size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
        bool operator==(const FileStamp&) const = default;
    };

private:
    struct Entry {
        ParticleDescription description;
        FileStamp stamp;
        bool stamped = false; // false when the file could not be looked at: read it every time
    };
    std::unordered_map<std::string, Entry> _entries;
};

} // namespace yume
