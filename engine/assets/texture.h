#pragma once
// An image: its size is read from the file's header at once, its pixels decoded on first use,
// so a headless run that never draws never decodes.
#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace yume {

class Texture : public Ref {
public:
    // Null when the file is missing or not an image we can read.
    static Ptr<Texture> createFromFile(const std::string& fullPath);
    // Takes ownership of the surface (converted to RGBA).
    static Ptr<Texture> createFromSurface(SDL_Surface* surface);
    ~Texture() override;

    Size getPixelSize() const { return _pixelSize; }
    // Size in points at the director's content scale factor.
    Size getContentSize() const;
    const std::string& getPath() const { return _path; }
    // The decoded pixels (RGBA32); null when decoding failed.
    SDL_Surface* getSurface();
    // Bumped whenever the pixels change, so renderers know to upload again.
    unsigned getVersion() const { return _version; }

private:
    Texture() = default;
    std::string _path;
    Size _pixelSize;
    SDL_Surface* _surface = nullptr;
    bool _decodeFailed = false;
    unsigned _version = 1;
};

// Reads the pixel size from a PNG or JPEG header; false when it is neither.
bool readImageSize(const std::string& bytes, int& width, int& height);

class TextureCache {
public:
    static TextureCache& shared();
    // Finds the file through the search paths; null when missing.
    Ptr<Texture> addImage(const std::string& nameOrPath);
    void removeAll() { _textures.clear(); }

private:
    std::unordered_map<std::string, Ptr<Texture>> _textures;
};

} // namespace yume
