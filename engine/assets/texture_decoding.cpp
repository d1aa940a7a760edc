#include "engine/assets/texture_decoding.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/log.h"

namespace yume {

void decodeInParallel(const std::vector<Ptr<Texture>>& textures, const std::function<void(Texture&)>& decoded,
                      unsigned threads) {
    if (textures.empty()) return;
    // The decoders set themselves up on first use; do that here, once, before any thread races.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min<unsigned>(threads, static_cast<unsigned>(textures.size()));
    // Workers see plain pointers only: handles count references without locks.
    std::vector<Texture*> work;
    for (const auto& t : textures) work.push_back(t.get());
    std::atomic<size_t> next{0};
    std::mutex lock;
    std::condition_variable ready;
    std::deque<Texture*> finished;
    auto decodeSome = [&] {
        for (size_t i = next++; i < work.size(); i = next++) {
            work[i]->decodePixels();
            std::lock_guard<std::mutex> guard(lock);
            finished.push_back(work[i]);
            ready.notify_one();
        }
    };
    // SDL's own threads, because the decoders keep their error text in SDL's per-thread
    // storage, which only SDL's threads give back when they end.
    using Job = decltype(decodeSome);
    auto run = [](void* job) {
        (*static_cast<Job*>(job))();
        return 0;
    };
    std::vector<SDL_Thread*> workers;
    for (unsigned i = 0; i < threads; ++i)
        if (SDL_Thread* t = SDL_CreateThread(run, "decode", &decodeSome)) workers.push_back(t);
    // Without a single worker the calling thread decodes everything itself.
    if (workers.empty()) decodeSome();
    // The calling thread hands each picture on while the others are still being decoded, so
    // few decoded copies are alive at any moment.
    for (size_t handed = 0; handed < work.size(); ++handed) {
        Texture* t = nullptr;
        {
            std::unique_lock<std::mutex> guard(lock);
            ready.wait(guard, [&] { return !finished.empty(); });
            t = finished.front();
            finished.pop_front();
        }
        if (t->hasPixels())
            decoded(*t);
        else
            log("#### cannot decode image %s", t->getPath().c_str());
    }
    for (SDL_Thread* w : workers) SDL_WaitThread(w, nullptr);
}

} // namespace yume
