#pragma once
// The loader threads: a picture's pixels are decoded in the background from the moment it is
// wanted (a sprite made from it), so that by the time it is first drawn they are usually there,
// and a screen waits only for what it draws. Which pictures a screen wants follows from the
// sprites it makes; nothing here knows the game.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/assets/loader_thread.h"
#include "engine/assets/texture.h"

namespace yume {

// While a loader lives it is the active one (Texture::want hands it the pictures wanted); when it
// goes, the one active before it is again. Without any, a picture is decoded when first read,
// as a headless run that never draws wants.
//
// Only the thread that made the loader touches textures' handles, the frame cache and the
// renderer; the loader threads see plain pointers and write nothing but the pixels of the one
// picture each has in hand.
class TextureLoader {
public:
    // `threads` loader threads; with none (or none could be started) every wanted picture is
    // decoded when first read.
    explicit TextureLoader(unsigned threads);
    // Waits for the pictures in hand; those wanted and not yet taken are decoded when read.
    ~TextureLoader();
    TextureLoader(const TextureLoader&) = delete;
    TextureLoader& operator=(const TextureLoader&) = delete;

    static TextureLoader* active();

    // Queues `texture` for decoding; it is held until its pixels are done.
    void want(Texture& texture);
    // The pixels of `texture`, one of ours, are needed now: waits for the thread decoding them,
    // or decodes them here when no thread has taken them yet.
    void await(Texture& texture);
    // Lets go of the pictures decoded so far (once a frame, so none is held longer than needed).
    void collect();
    // Wanted and not yet collected.
    size_t pending() const { return _held.size(); }

private:
    void work();
    void handBack(Texture& texture);

    TextureLoader* _previous = nullptr;
    std::mutex _lock;
    std::condition_variable _wake;
    std::condition_variable _done;
    bool _stop = false;
    std::deque<Texture*> _queue;    // wanted, not taken by a thread yet
    std::vector<Texture*> _decoded; // decoded by a thread, not collected yet
    std::unordered_map<const Texture*, Ptr<Texture>> _held;
    std::vector<LoaderThread*> _threads;
};

} // namespace yume
