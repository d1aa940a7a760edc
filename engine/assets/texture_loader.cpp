/*
 * Decodes pictures on background threads, then lets go of them on the calling thread. want()
 * stores a handle in _held and queues a plain pointer, work() decodes it and moves it to _decoded,
 * and collect() or await() drops the handle. The lock guards _queue, _decoded and _stop; _held and
 * _loader are left to the calling thread.
 */
#include "engine/assets/texture_loader.h"

#include <algorithm>

namespace yume {

namespace {

TextureLoader* activeLoader = nullptr;

} // namespace

TextureLoader::TextureLoader(unsigned threads) : _previous(activeLoader) {
    activeLoader = this;
    // The decoders set themselves up on first use; do that here, once, before any thread races.
    prepareDecoders();
    auto run = [](void* self) {
        static_cast<TextureLoader*>(self)->work();
        return 0;
    };
    for (unsigned i = 0; i < threads; ++i)
        if (LoaderThread* t = startLoaderThread(run, this)) _threads.push_back(t);
}

TextureLoader::~TextureLoader() {
    {
        // Set under the lock: a thread that has just found the queue empty could otherwise miss
        // the wake-up, and the join below would hang.
        std::lock_guard<std::mutex> guard(_lock);
        _stop = true;
    }
    _wake.notify_all();
    for (LoaderThread* t : _threads) joinLoaderThread(t);
    // Pictures that live on through other handles must not keep pointing at this loader.
    for (auto& [texture, handle] : _held) handle->_loader = nullptr;
    _held.clear();
    activeLoader = _previous;
}

TextureLoader* TextureLoader::active() { return activeLoader; }

void TextureLoader::want(Texture& texture) {
    if (texture._loader) return;
    texture._loader = this;
    // The handle is taken before the pointer is queued, so the picture outlives its decoding.
    _held.emplace(&texture, Ptr<Texture>(&texture));
    {
        std::lock_guard<std::mutex> guard(_lock);
        _queue.push_back(&texture);
    }
    _wake.notify_one();
}

void TextureLoader::work() {
    for (;;) {
        Texture* texture = nullptr;
        {
            std::unique_lock<std::mutex> guard(_lock);
            _wake.wait(guard, [&] { return _stop || !_queue.empty(); });
            if (_stop) return;
            texture = _queue.front();
            _queue.pop_front();
        }
        texture->decodePixels();
        {
            std::lock_guard<std::mutex> guard(_lock);
            _decoded.push_back(texture);
        }
        _done.notify_all();
    }
}

void TextureLoader::await(Texture& texture) {
    if (texture._loader != this) return;
    {
        std::unique_lock<std::mutex> guard(_lock);
        auto queued = std::find(_queue.begin(), _queue.end(), &texture);
        if (queued != _queue.end()) {
            // Wanted now and no thread has it yet: quicker to decode it here than to wait.
            _queue.erase(queued);
            guard.unlock();
            texture.decodePixels();
            handBack(texture);
            return;
        }
        // This wait ends: a picture still ours and not queued is in a thread's hand or already in
        // _decoded, which only the calling thread empties.
        _done.wait(guard, [&] { return std::find(_decoded.begin(), _decoded.end(), &texture) != _decoded.end(); });
    }
    collect();
}

void TextureLoader::collect() {
    std::vector<Texture*> decoded;
    {
        std::lock_guard<std::mutex> guard(_lock);
        decoded.swap(_decoded);
    }
    for (Texture* texture : decoded) handBack(*texture);
}

void TextureLoader::handBack(Texture& texture) {
    texture._loader = nullptr;
    // May be the last handle: the picture goes when no one wanted it any more.
    _held.erase(&texture);
}

} // namespace yume
