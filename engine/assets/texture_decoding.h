#pragma once
// Decoding many images at once: at launch the atlases are decoded on worker threads while the
// program goes on setting up, so the first frame does not wait for them one after another.
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/assets/texture.h"

namespace yume {

// Starts decoding the pixels of every texture on up to `threads` worker threads (0: one per
// core), taking them in the order given. The textures are held until the decoding is over, and
// nothing but finish() may touch their pixels meanwhile. The destructor waits for the workers.
class ParallelDecoding {
public:
    ParallelDecoding(std::vector<Ptr<Texture>> textures, unsigned threads = 0);
    ~ParallelDecoding();
    ParallelDecoding(const ParallelDecoding&) = delete;
    ParallelDecoding& operator=(const ParallelDecoding&) = delete;

    // Calls `decoded` on the calling thread for each texture as soon as it is done, in the order
    // they finish; an image that cannot be decoded is logged and not passed on. Returns when all
    // are done; a second call hands on nothing more.
    void finish(const std::function<void(Texture&)>& decoded);

private:
    void decodeSome();
    void waitForWorkers();

    std::vector<Ptr<Texture>> _textures;
    // Workers see plain pointers only: handles count references without locks.
    std::vector<Texture*> _work;
    std::atomic<size_t> _next{0};
    std::mutex _lock;
    std::condition_variable _ready;
    std::deque<Texture*> _finished;
    size_t _handed = 0;
    std::vector<SDL_Thread*> _workers;
};

// The same, all at once: returns when every texture has been decoded and handed on.
void decodeInParallel(const std::vector<Ptr<Texture>>& textures, const std::function<void(Texture&)>& decoded,
                      unsigned threads = 0);

} // namespace yume
