#include "tools/sim/memory_store.h"

#include "online/season_data.h"
#include "progress/keys.h"

namespace sim {

MemoryStore::MemoryStore() {
    progress::keepInMemory(true);
    season_data::loadSeason(progress::get(progress::keys::kSeason));
}

MemoryStore::~MemoryStore() {
    progress::keepInMemory(false);
}

} // namespace sim
