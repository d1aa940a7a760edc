#pragma once
// An image: its size is read from the file's header at once, its pixels decoded on first use,
// so a headless run that never draws never decodes.
#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/image_file.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace yume {

class ParallelDecoding;

class Texture : public Ref {
public:
    // Null when the file is missing, not a PNG or JPEG, or its header declares more pixels than
    // kMaxImagePixels (with a log line): nothing is decoded yet.
    static Ptr<Texture> createFromFile(const std::string& fullPath);
    // Takes ownership of the surface (converted to RGBA).
    static Ptr<Texture> createFromSurface(SDL_Surface* surface);
    ~Texture() override;

    Size getPixelSize() const { return _pixelSize; }
    // Size in points at the director's content scale factor.
    Size getContentSize() const;
    const std::string& getPath() const { return _path; }
    // The decoded pixels (RGBA32), decoded now when they are not yet (or waited for, while a
    // worker decodes them); null when decoding failed.
    SDL_Surface* getSurface();
    // Decodes the file's pixels unless they are decoded already or decoding failed before; true
    // when the pixels are there. Touches nothing but this texture and logs nothing, so worker
    // threads may decode different textures at once.
    bool decodePixels();
    // Once a copy of the pixels lives elsewhere (uploaded to the graphics card), an image read
    // from a file lets go of its own; getSurface() decodes the file again if ever asked. Pictures
    // made in memory (text) keep theirs, having nothing to decode them from.
    void releasePixels();
    bool hasPixels() const { return _surface != nullptr; }
    bool isFromFile() const { return !_path.empty(); }
    // Bytes held by the decoded pixels.
    size_t pixelBytes() const;
    // Bumped whenever the pixels change, so renderers know to upload again.
    unsigned getVersion() const { return _version; }

private:
    friend class ParallelDecoding;
    Texture() = default;
    // Set while a worker of this decoding may be writing the pixels.
    ParallelDecoding* _decoding = nullptr;
    std::string _path;
    Size _pixelSize;
    SDL_Surface* _surface = nullptr;
    bool _decodeFailed = false;
    unsigned _version = 1;
};

class TextureCache {
public:
    static TextureCache& shared();
    // Finds the file through the search paths; null when missing.
    Ptr<Texture> addImage(const std::string& nameOrPath);
    // The file at `fullPath` was written anew: an image loaded from it before is read again, so
    // sprites made from now on show the new picture (those made before keep the one they have).
    // An image never loaded stays unloaded; one that no longer reads is forgotten.
    void replaceImage(const std::string& fullPath);
    void removeAll() { _textures.clear(); }
    // Every image loaded so far (the atlases after launch), largest first.
    std::vector<Ptr<Texture>> allBySize() const;

private:
    std::unordered_map<std::string, Ptr<Texture>> _textures;
};

} // namespace yume
