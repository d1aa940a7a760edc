#pragma once
// Memory for the small objects a round makes and drops by the thousand (actions, their part
// lists, sprites): free lists of same-sized blocks rather than the general heap. A dropped
// object's block waits for the next one of its size; blocks are never given back, so the lists
// hold at most as many as were ever alive at once. Main thread only, like every node and action.
#include <cstddef>

namespace yume::block_pool {

void* allocate(std::size_t size);
void release(void* block, std::size_t size);

// For the short lists that belong to actions (a sequence's parts): their room comes from the same
// blocks as the actions, which a round makes and drops as often.
template <class T> struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(block_pool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { block_pool::release(p, n * sizeof(T)); }
    template <class U> bool operator==(const Allocator<U>&) const { return true; }
};

} // namespace yume::block_pool
