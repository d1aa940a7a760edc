#include "engine/assets/texture_decoding.h"

#include <SDL_image.h>

#include <algorithm>
#include <thread>

#include "engine/core/log.h"

namespace yume {

ParallelDecoding::ParallelDecoding(std::vector<Ptr<Texture>> textures, unsigned threads)
    : _textures(std::move(textures)) {
    const size_t n = _textures.size();
    _taken = std::make_unique<std::atomic<bool>[]>(n);
    _ready.assign(n, false);
    _decoded.assign(n, false);
    for (size_t i = 0; i < n; ++i) {
        _work.push_back(_textures[i].get());
        _index.emplace(_work[i], i);
        _work[i]->_decoding = this;
    }
    if (n == 0) return;
    // The decoders set themselves up on first use; do that here, once, before any thread races.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min<unsigned>(threads, static_cast<unsigned>(n));
    // SDL's own threads, because the decoders keep their error text in SDL's per-thread
    // storage, which only SDL's threads give back when they end.
    auto run = [](void* self) {
        static_cast<ParallelDecoding*>(self)->decodeSome();
        return 0;
    };
    for (unsigned i = 0; i < threads; ++i)
        if (SDL_Thread* t = SDL_CreateThread(run, "decode", this)) _workers.push_back(t);
    // Without a single worker the calling thread decodes everything itself, when asked.
}

ParallelDecoding::~ParallelDecoding() {
    // Given up before finishing: the workers stop after the picture each has in hand, and what
    // no one took is decoded when first read, as any picture is.
    _stop = true;
    waitForWorkers();
    for (Texture* t : _work) t->_decoding = nullptr;
}

void ParallelDecoding::decodeSome() {
    for (size_t i = 0; i < _work.size() && !_stop; ++i) {
        if (_taken[i].exchange(true)) continue;
        _work[i]->decodePixels();
        std::lock_guard<std::mutex> guard(_lock);
        _finished.push_back(i);
        _done.notify_one();
    }
}

void ParallelDecoding::collect(bool wait) {
    std::deque<size_t> finished;
    {
        std::unique_lock<std::mutex> guard(_lock);
        if (wait) _done.wait(guard, [&] { return !_finished.empty(); });
        finished.swap(_finished);
    }
    for (size_t i : finished) markReady(i);
}

void ParallelDecoding::markReady(size_t index) {
    _ready[index] = true;
    _decoded[index] = _work[index]->hasPixels();
    _work[index]->_decoding = nullptr;
    _toHand.push_back(index);
}

void ParallelDecoding::await(Texture& texture) {
    auto it = _index.find(&texture);
    if (it == _index.end()) return;
    const size_t i = it->second;
    if (!_ready[i] && !_taken[i].exchange(true)) {
        texture.decodePixels();
        markReady(i);
    }
    while (!_ready[i]) collect(true);
}

void ParallelDecoding::handOn(const Handler& decoded) {
    for (; !_toHand.empty(); _toHand.pop_front(), ++_handed) {
        Texture& t = *_work[_toHand.front()];
        if (_decoded[_toHand.front()])
            decoded(t);
        else
            log("#### cannot decode image %s", t.getPath().c_str());
    }
}

void ParallelDecoding::handFinished(const Handler& decoded) {
    collect(false);
    handOn(decoded);
}

void ParallelDecoding::finish(const Handler& decoded) {
    // Without workers, whatever is left is decoded here, in order.
    if (_workers.empty())
        for (size_t i = 0; i < _work.size(); ++i) await(*_work[i]);
    handFinished(decoded);
    while (!isFinished()) {
        collect(true);
        handOn(decoded);
    }
    waitForWorkers();
}

void ParallelDecoding::waitForWorkers() {
    for (SDL_Thread* w : _workers) SDL_WaitThread(w, nullptr);
    _workers.clear();
}

void decodeInParallel(const std::vector<Ptr<Texture>>& textures, const ParallelDecoding::Handler& decoded,
                      unsigned threads) {
    ParallelDecoding(textures, threads).finish(decoded);
}

} // namespace yume
