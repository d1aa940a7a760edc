#include "engine/actions/action_memory.h"

#include <new>
#include <vector>

namespace yume::action_memory {

namespace {

constexpr std::size_t kGrain = 16;   // block sizes step by this much, which keeps every block aligned
constexpr std::size_t kLargest = 256; // larger actions come from the general heap
constexpr std::size_t kSizes = kLargest / kGrain;
constexpr std::size_t kBlocksPerChunk = 64;

// Under AddressSanitizer every action comes from the general heap, so the sanitizer still sees
// each one's life and catches a use after the end.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define YUME_ACTIONS_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(YUME_ACTIONS_UNDER_ASAN)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    FreeBlock* free[kSizes] = {};
    std::vector<void*> chunks; // every chunk ever taken, so the memory stays reachable
};

Lists& lists() {
    static Lists* instance = new Lists(); // never destroyed: actions may outlive static teardown
    return *instance;
}

std::size_t sizeClass(std::size_t size) { return (size - 1) / kGrain; }

void refill(Lists& l, std::size_t cls) {
    const std::size_t blockSize = (cls + 1) * kGrain;
    char* chunk = static_cast<char*>(::operator new(blockSize * kBlocksPerChunk));
    l.chunks.push_back(chunk);
    for (std::size_t i = kBlocksPerChunk; i-- > 0;) {
        l.free[cls] = new (chunk + i * blockSize) FreeBlock{l.free[cls]};
    }
}

} // namespace

void* allocate(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
    Lists& l = lists();
    const std::size_t cls = sizeClass(size);
    if (!l.free[cls]) refill(l, cls);
    FreeBlock* block = l.free[cls];
    l.free[cls] = block->next;
    return block;
}

void release(void* block, std::size_t size) {
    if (!block) return;
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    Lists& l = lists();
    const std::size_t cls = sizeClass(size);
    l.free[cls] = new (block) FreeBlock{l.free[cls]};
}

} // namespace yume::action_memory
