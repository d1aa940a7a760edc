#pragma once
// Memory for action objects. A round makes and drops thousands of small actions, so they come
// from free lists of same-sized blocks rather than the general heap. A dropped action's block
// waits for the next action of its size; blocks are never given back, so the lists hold at most
// as many as were ever alive at once. Main thread only, like every action.
#include <cstddef>

namespace yume::action_memory {

void* allocate(std::size_t size);
void release(void* block, std::size_t size);

// For the short lists that belong to actions (a sequence's parts): their room comes from the same
// blocks as the actions, which a round makes and drops as often.
template <class T> struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(action_memory::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { action_memory::release(p, n * sizeof(T)); }
    template <class U> bool operator==(const Allocator<U>&) const { return true; }
};

} // namespace yume::action_memory
