#include "engine/core/block_pool.h"

#include <new>
#include <vector>

namespace yume::block_pool {

namespace {

constexpr std::size_t kGrain = 16;   // block sizes step by this much, which keeps every block aligned
constexpr std::size_t kLargest = 256; // larger objects come from the general heap
constexpr std::size_t kSizes = kLargest / kGrain;
constexpr std::size_t kBlocksPerChunk = 64;

// Under AddressSanitizer every block comes from the general heap, so the sanitizer still sees
// each one's life and catches a use after the end.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define YUME_BLOCKS_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(YUME_BLOCKS_UNDER_ASAN)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

// The free lists are plain pointers set up before any code runs and never torn down, so taking
// and giving back a block needs no guard for first use and stays valid past static teardown.
constinit FreeBlock* freeLists[kSizes] = {};

std::size_t sizeClass(std::size_t size) { return (size - 1) / kGrain; }

// Every chunk ever taken, so the memory stays reachable; never destroyed, like the lists.
std::vector<void*>& chunks() {
    static std::vector<void*>* instance = new std::vector<void*>();
    return *instance;
}

// Fills an empty list from a new chunk and takes its first block. Kept out of line, so the
// common path of allocate() stays a few instructions.
[[gnu::noinline]] void* refillAndTake(std::size_t cls) {
    const std::size_t blockSize = (cls + 1) * kGrain;
    char* chunk = static_cast<char*>(::operator new(blockSize * kBlocksPerChunk));
    chunks().push_back(chunk);
    for (std::size_t i = kBlocksPerChunk; i-- > 1;) {
        freeLists[cls] = new (chunk + i * blockSize) FreeBlock{freeLists[cls]};
    }
    return chunk;
}

} // namespace

void* allocate(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t cls = sizeClass(size);
    FreeBlock* block = freeLists[cls];
    if (!block) return refillAndTake(cls);
    freeLists[cls] = block->next;
    return block;
}

void release(void* block, std::size_t size) {
    if (!block) return;
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t cls = sizeClass(size);
    freeLists[cls] = new (block) FreeBlock{freeLists[cls]};
}

} // namespace yume::block_pool
