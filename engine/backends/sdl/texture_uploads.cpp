/*
 * Keeps SDL textures in step with the engine's textures. A draw asks get(), which uploads on first
 * sight or after a version change and stamps the entry with the current frame; endFrame() then
 * advances the frame count and frees what has sat idle. The SDL textures belong to this cache, so
 * it must be cleared or destroyed while its renderer still exists.
 */
#include "engine/backends/sdl/texture_uploads.h"

#include "engine/core/log.h"

namespace yume {

TextureUploads::TextureUploads(SDL_Renderer* renderer, unsigned maxIdleFrames)
    : _renderer(renderer), _maxIdleFrames(maxIdleFrames) {}

TextureUploads::~TextureUploads() { clear(); }

void TextureUploads::clear() {
    for (auto& [key, entry] : _entries)
        if (entry.uploaded) SDL_DestroyTexture(entry.uploaded);
    _entries.clear();
}

SDL_Texture* TextureUploads::get(Texture& texture) {
    auto [it, added] = _entries.try_emplace(&texture);
    Entry& entry = it->second;
    if (added) {
        entry.texture = &texture;
        entry.pinned = texture.isAtlasPage();
    }
    entry.lastUsed = _frame;
    // The added test matters because a new entry's version of 0 could equal the texture's own.
    if (added || entry.version != texture.getVersion()) upload(entry);
    return entry.uploaded;
}

void TextureUploads::upload(Entry& entry) {
    if (entry.uploaded) SDL_DestroyTexture(entry.uploaded);
    entry.uploaded = nullptr;
    // Remember the version even on failure, so a picture that cannot be shown is reported once
    // rather than every frame.
    entry.version = entry.texture->getVersion();
    SDL_Surface* pixels = entry.texture->getSurface();
    if (!pixels) return;
    entry.uploaded = SDL_CreateTextureFromSurface(_renderer, pixels);
    if (!entry.uploaded) {
        log("#### cannot upload texture %s (%dx%d): %s", entry.texture->getPath().c_str(), pixels->w, pixels->h,
            SDL_GetError());
        return;
    }
    SDL_SetTextureScaleMode(entry.uploaded, SDL_ScaleModeLinear);
    if (_releaseFilePixels) entry.texture->releasePixels();
}

void TextureUploads::endFrame() {
    ++_frame;
    for (auto it = _entries.begin(); it != _entries.end();) {
        // With a limit of 300, an unpinned entry last used in frame 10 survives while _frame is at
        // most 310 and goes at 311.
        if (it->second.pinned || _frame - it->second.lastUsed <= _maxIdleFrames) {
            ++it;
            continue;
        }
        if (it->second.uploaded) SDL_DestroyTexture(it->second.uploaded);
        it = _entries.erase(it);
    }
}

} // namespace yume
