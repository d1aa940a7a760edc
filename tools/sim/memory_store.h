#pragma once
// The settings store the rules engine plays on: kept in memory, never written to a file, with the
// season it holds loaded. Dropped when this goes.
#include <string>

namespace sim {

class MemoryStore {
public:
    // Empty, or starting from the settings file at `startingStore` (read, never written); a file
    // that is there but is not a settings file leaves ok() false.
    explicit MemoryStore(const std::string& startingStore = {});
    ~MemoryStore();
    MemoryStore(const MemoryStore&) = delete;
    MemoryStore& operator=(const MemoryStore&) = delete;

    bool ok() const { return _ok; }

private:
    bool _ok = true;
};

} // namespace sim
