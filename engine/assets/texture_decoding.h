#pragma once
// Decoding many images at once: at launch the atlases are decoded on worker threads while the
// program goes on, so the first frame waits only for the pictures it draws.
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/assets/texture.h"

namespace yume {

// Starts decoding the pixels of every texture on up to `threads` worker threads (0: one per
// core), taking them in the order given. Meanwhile reading a texture's pixels (getSurface) waits
// for its decoder, or decodes it on the spot when no worker has taken it yet. The textures are
// held until the decoding is over; everything here is called on the thread that made it, and the
// destructor waits for the workers.
class ParallelDecoding {
public:
    using Handler = std::function<void(Texture&)>;

    ParallelDecoding(std::vector<Ptr<Texture>> textures, unsigned threads = 0);
    ~ParallelDecoding();
    ParallelDecoding(const ParallelDecoding&) = delete;
    ParallelDecoding& operator=(const ParallelDecoding&) = delete;

    // Calls `decoded` for each texture decoded so far and not yet handed on, in the order they
    // finished, without waiting for the others; an image that cannot be decoded is logged and
    // not passed on. A picture read meanwhile is handed on too, whatever became of its pixels.
    void handFinished(const Handler& decoded);
    // The same, waiting until every texture has been handed on.
    void finish(const Handler& decoded);
    bool isFinished() const { return _handed == _work.size(); }

    // The pixels of `texture`, one of ours, are wanted now (Texture::getSurface).
    void await(Texture& texture);

private:
    void decodeSome();
    // Takes what the workers have finished; with `wait`, waits for at least one first.
    void collect(bool wait);
    void markReady(size_t index);
    void handOn(const Handler& decoded);
    void waitForWorkers();

    std::vector<Ptr<Texture>> _textures;
    // Workers see plain pointers only: handles count references without locks.
    std::vector<Texture*> _work;
    std::unordered_map<const Texture*, size_t> _index;
    // Set once a worker or the calling thread has taken a texture to decode.
    std::unique_ptr<std::atomic<bool>[]> _taken;
    std::atomic<bool> _stop{false};
    std::mutex _lock;
    std::condition_variable _done;
    std::deque<size_t> _finished; // decoded by a worker, not yet seen by the calling thread
    // The calling thread's own book: which pixels it may read, whether they decoded, and what
    // is still to be handed on.
    std::vector<bool> _ready;
    std::vector<bool> _decoded;
    std::deque<size_t> _toHand;
    size_t _handed = 0;
    std::vector<SDL_Thread*> _workers;
};

// The same, all at once: returns when every texture has been decoded and handed on.
void decodeInParallel(const std::vector<Ptr<Texture>>& textures, const ParallelDecoding::Handler& decoded,
                      unsigned threads = 0);

} // namespace yume
