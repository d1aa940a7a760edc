#pragma once
// Textures uploaded to one SDL renderer, keyed by the engine texture. An entry is uploaded again
// when its texture's pixels change, and dropped once unused for a while, so the textures of
// relabelled text do not pile up; atlas pages, which every screen draws from sooner or later,
// are kept once uploaded. Entries hold their texture, so a freed texture's address can
// never be mistaken for a new one.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "engine/assets/texture.h"
#include "engine/core/ref.h"

namespace yume {

class TextureUploads {
public:
    static constexpr unsigned kDefaultIdleFrames = 300;

    explicit TextureUploads(SDL_Renderer* renderer, unsigned maxIdleFrames = kDefaultIdleFrames);
    ~TextureUploads();
    TextureUploads(const TextureUploads&) = delete;
    TextureUploads& operator=(const TextureUploads&) = delete;

    // The uploaded copy of `texture`; null when its pixels cannot be decoded or uploaded.
    SDL_Texture* get(Texture& texture);
    // A window's uploads let images read from files drop their decoded pixels once uploaded (the
    // file can be decoded again should the upload ever be dropped); an off-screen target's keep
    // them, as it shares the pictures with the window.
    void setReleasesFilePixels(bool on) { _releaseFilePixels = on; }
    // Marks the end of a frame and drops entries not used for more than the idle limit.
    void endFrame();
    void clear();
    size_t size() const { return _entries.size(); }
    bool contains(const Texture& texture) const { return _entries.count(&texture) != 0; }

private:
    struct Entry {
        Ptr<Texture> texture;
        SDL_Texture* uploaded = nullptr;
        unsigned version = 0;
        uint64_t lastUsed = 0;
        bool pinned = false;
    };
    void upload(Entry& entry);

    SDL_Renderer* _renderer;
    unsigned _maxIdleFrames;
    uint64_t _frame = 0;
    bool _releaseFilePixels = false;
    std::unordered_map<const Texture*, Entry> _entries;
};

} // namespace yume
