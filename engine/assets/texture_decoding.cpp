#include "engine/assets/texture_decoding.h"

#include <SDL_image.h>

#include <algorithm>
#include <thread>

#include "engine/core/log.h"

namespace yume {

ParallelDecoding::ParallelDecoding(std::vector<Ptr<Texture>> textures, unsigned threads)
    : _textures(std::move(textures)) {
    if (_textures.empty()) return;
    for (const auto& t : _textures) _work.push_back(t.get());
    // The decoders set themselves up on first use; do that here, once, before any thread races.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min<unsigned>(threads, static_cast<unsigned>(_work.size()));
    // SDL's own threads, because the decoders keep their error text in SDL's per-thread
    // storage, which only SDL's threads give back when they end.
    auto run = [](void* self) {
        static_cast<ParallelDecoding*>(self)->decodeSome();
        return 0;
    };
    for (unsigned i = 0; i < threads; ++i)
        if (SDL_Thread* t = SDL_CreateThread(run, "decode", this)) _workers.push_back(t);
    // Without a single worker the calling thread decodes everything itself, when finishing.
}

ParallelDecoding::~ParallelDecoding() {
    // Given up before finishing: the workers stop after the picture each has in hand.
    _next = _work.size();
    waitForWorkers();
}

void ParallelDecoding::decodeSome() {
    for (size_t i = _next++; i < _work.size(); i = _next++) {
        _work[i]->decodePixels();
        std::lock_guard<std::mutex> guard(_lock);
        _finished.push_back(_work[i]);
        _ready.notify_one();
    }
}

void ParallelDecoding::waitForWorkers() {
    for (SDL_Thread* w : _workers) SDL_WaitThread(w, nullptr);
    _workers.clear();
}

void ParallelDecoding::finish(const std::function<void(Texture&)>& decoded) {
    if (_workers.empty()) decodeSome();
    // Each picture is handed on while the others are still being decoded, so few decoded
    // copies are alive at any moment.
    for (; _handed < _work.size(); ++_handed) {
        Texture* t = nullptr;
        {
            std::unique_lock<std::mutex> guard(_lock);
            _ready.wait(guard, [&] { return !_finished.empty(); });
            t = _finished.front();
            _finished.pop_front();
        }
        if (t->hasPixels())
            decoded(*t);
        else
            log("#### cannot decode image %s", t->getPath().c_str());
    }
    waitForWorkers();
}

void decodeInParallel(const std::vector<Ptr<Texture>>& textures, const std::function<void(Texture&)>& decoded,
                      unsigned threads) {
    ParallelDecoding(textures, threads).finish(decoded);
}

} // namespace yume
