/*
 * Switches the progress store to memory for this object's life, then loads the season it names,
 * unless the starting file was refused.
 */
#include "tools/sim/memory_store.h"

#include "online/season_data.h"
#include "progress/keys.h"

namespace sim {

MemoryStore::MemoryStore(const std::string& startingStore) {
    if (startingStore.empty()) {
        progress::keepInMemory(true);
    } else {
        _ok = progress::keepInMemoryFrom(startingStore);
    }
    if (_ok) season_data::loadSeason(progress::get(progress::keys::kSeason));
}

MemoryStore::~MemoryStore() {
    progress::keepInMemory(false);
}

} // namespace sim
