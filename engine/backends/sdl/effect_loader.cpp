#include "engine/backends/sdl/effect_loader.h"

#include <algorithm>

namespace yume {

namespace {

// Effects are decoded into memory, so the file can be closed right after. We close it ourselves:
// the mixer forgets to when a file is too short to be a sound.
Mix_Chunk* loadChunk(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    return chunk;
}

} // namespace

EffectLoader::~EffectLoader() { stop(); }

void EffectLoader::stop() {
    {
        std::lock_guard<std::mutex> guard(_lock);
        _queue.clear();
    }
    if (_thread) SDL_WaitThread(_thread, nullptr);
    _thread = nullptr;
    for (auto& [path, result] : _results)
        if (result.chunk) Mix_FreeChunk(result.chunk);
    _results.clear();
    _started.clear();
}

void EffectLoader::start(const std::string& path) {
    if (!_started.insert(path).second) return;
    std::lock_guard<std::mutex> guard(_lock);
    _queue.push_back(path);
    if (_working) return;
    // The thread ends when the queue is empty; a later preload starts another.
    if (_thread) SDL_WaitThread(_thread, nullptr);
    auto run = [](void* self) {
        static_cast<EffectLoader*>(self)->work();
        return 0;
    };
    // SDL's own thread: the mixer keeps its error text in SDL's per-thread storage.
    _thread = SDL_CreateThread(run, "effects", this);
    _working = _thread != nullptr;
}

void EffectLoader::work() {
    std::unique_lock<std::mutex> guard(_lock);
    while (!_queue.empty()) {
        const std::string path = _queue.front();
        _queue.pop_front();
        _inHand = path;
        guard.unlock();
        Result result;
        result.chunk = loadChunk(path);
        if (!result.chunk) result.error = Mix_GetError();
        guard.lock();
        _results[path] = std::move(result);
        _inHand.clear();
        _done.notify_all();
    }
    _working = false;
}

Mix_Chunk* EffectLoader::take(const std::string& path, std::string& error) {
    std::unique_lock<std::mutex> guard(_lock);
    auto queued = std::find(_queue.begin(), _queue.end(), path);
    const bool coming = _results.count(path) || _inHand == path || (_working && queued != _queue.end());
    if (!coming) {
        // Not preloaded, taken before, or no thread could be started: decode it here.
        if (queued != _queue.end()) _queue.erase(queued);
        guard.unlock();
        Mix_Chunk* chunk = loadChunk(path);
        if (!chunk) error = Mix_GetError();
        return chunk;
    }
    _done.wait(guard, [&] { return _results.count(path) != 0; });
    Result result = std::move(_results[path]);
    _results.erase(path);
    error = result.error;
    return result.chunk;
}

} // namespace yume
