#pragma once
// The settings store the rules engine plays on: kept in memory, never written to a file, with the
// season it holds loaded. Dropped when this goes.
namespace sim {

class MemoryStore {
public:
    MemoryStore();
    ~MemoryStore();
    MemoryStore(const MemoryStore&) = delete;
    MemoryStore& operator=(const MemoryStore&) = delete;
};

} // namespace sim
