/*
 * Keeps parsed particle descriptions by path and reads a file again only when its inode, size or
 * modification time differs.
 */
#include "engine/nodes/particle_config_cache.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "engine/core/log.h"
#include "engine/services/files.h"

namespace yume {

namespace {

std::optional<ParticleConfigCache::FileStamp> stampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return ParticleConfigCache::FileStamp{static_cast<uint64_t>(info.st_ino), static_cast<int64_t>(info.st_size),
                                          static_cast<int64_t>(info.st_mtim.tv_sec),
                                          static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

} // namespace

ParticleConfigCache& ParticleConfigCache::shared() {
    static ParticleConfigCache instance;
    return instance;
}

const ParticleDescription* ParticleConfigCache::get(const std::string& fullPath) {
    // Taken before the file is read: if the file changes in between, the older stamp no longer
    // matches and the next call reads it again.
    const std::optional<FileStamp> stamp = stampOf(fullPath);
    auto known = _entries.find(fullPath);
    if (known != _entries.end() && stamp && known->second.stamped && known->second.stamp == *stamp)
        return &known->second.description;
    ValueMap d = FileUtils::shared().getValueMapFromFile(fullPath);
    if (d.empty() || !d.count("maxParticles")) {
        // A file that went bad loses its old entry too, which ends pointers handed out for it.
        if (known != _entries.end()) _entries.erase(known);
        log("#### %s is not a particle file", fullPath.c_str());
        return nullptr;
    }
    // A reload overwrites the entry in place, so callers holding its pointer see the new values.
    Entry& entry = _entries[fullPath];
    entry.description = readParticleDescription(d, std::filesystem::path(fullPath).parent_path().string());
    entry.stamp = stamp.value_or(FileStamp{});
    // Without a stamp the entry cannot match, so the next call reads the file again.
    entry.stamped = stamp.has_value();
    return &entry.description;
}

} // namespace yume
