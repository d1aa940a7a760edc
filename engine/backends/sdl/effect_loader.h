#pragma once
// Sound effects decoded on a thread of their own: preloading a dozen effects converts each to the
// device's format, which would hold up start-up by some ten milliseconds on the main thread.
#include <SDL.h>
#include <SDL_mixer.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace yume {

class EffectLoader {
public:
    EffectLoader() = default;
    ~EffectLoader();
    // Waits for the effect in hand and frees every decoded effect not taken; before the mixer
    // closes.
    void stop();
    EffectLoader(const EffectLoader&) = delete;
    EffectLoader& operator=(const EffectLoader&) = delete;

    // Starts decoding the file at `path` unless it is queued or decoded already.
    void start(const std::string& path);
    // The decoded effect of `path`: waited for when it is being decoded, else decoded here; null
    // (with the mixer's error in `error`) when it cannot be. The caller then owns it.
    Mix_Chunk* take(const std::string& path, std::string& error);

private:
    struct Result {
        Mix_Chunk* chunk = nullptr;
        std::string error;
    };
    void work();

    std::set<std::string> _started; // main thread only: given to start() once
    std::mutex _lock;
    std::condition_variable _done;
    std::deque<std::string> _queue;
    std::map<std::string, Result> _results;
    std::string _inHand;
    SDL_Thread* _thread = nullptr;
    bool _working = false;
};

} // namespace yume
