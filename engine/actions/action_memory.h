#pragma once
// Memory for action objects. A round makes and drops thousands of small actions, so they come
// from free lists of same-sized blocks rather than the general heap. A dropped action's block
// waits for the next action of its size; blocks are never given back, so the lists hold at most
// as many as were ever alive at once. Main thread only, like every action.
#include <cstddef>

namespace yume::action_memory {

void* allocate(std::size_t size);
void release(void* block, std::size_t size);

} // namespace yume::action_memory
