#pragma once
// An image: its size is read from the file's header at once, its pixels decoded when it is
// wanted (on a loader thread, where a window runs one) or else when first read, so a headless
// run that never draws never decodes.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/image_file.h"
#include "engine/assets/pixel_image.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace yume {

class TextureLoader;

class Texture : public Ref {
public:
    // Null when the file is missing, not a PNG or JPEG, or its header declares more pixels than
    // kMaxImagePixels (with a log line): nothing is decoded yet. A file from outside the
    // application's resources takes its decoded size from the picture budget for as long as the
    // texture lives, and is refused (with a log line) when that does not fit, even once the
    // cache has let go of the pictures no one uses.
    static Ptr<Texture> createFromFile(const std::string& fullPath);
    // Takes ownership of the pixels (RGBA32).
    static Ptr<Texture> createFromSurface(PixelImage* surface);
    ~Texture() override;

    Size getPixelSize() const { return _pixelSize; }
    // Size in points at the director's content scale factor.
    Size getContentSize() const;
    const std::string& getPath() const { return _path; }
    // The pixels will be drawn soon: the active loader (if any) starts decoding them in the
    // background, unless they are decoded already, being decoded, failed before, or were let go
    // once uploaded (an upload that is dropped later decodes them again when drawn).
    void want();
    // The decoded pixels (RGBA32), decoded now when they are not yet (or waited for, while a
    // loader thread decodes them); null when decoding failed (logged once). The caller holds a
    // handle to the texture.
    PixelImage* getSurface();
    // Whether the pixels decode, found out now: waits for the loader thread at them, or decodes
    // them here. Pixels a loader decoded are kept for drawing; pixels decoded here only to answer
    // are let go again (decoded anew when drawn). True as well for pixels let go once uploaded.
    bool decodes();
    // Decodes the file's pixels unless they are decoded already or decoding failed before; true
    // when the pixels are there, at the size the header gave when the texture was made. Touches
    // nothing but this texture and logs nothing, so loader threads may decode different textures
    // at once.
    bool decodePixels();
    // Once a copy of the pixels lives elsewhere (uploaded to the graphics card), an image read
    // from a file lets go of its own; getSurface() decodes the file again if ever asked. Pictures
    // made in memory (text) keep theirs, having nothing to decode them from.
    void releasePixels();
    // Whether the pixels are decoded and here (false while a loader thread may still be at them).
    bool hasPixels() const { return !_loader && _surface != nullptr; }
    // Whether a loader has it queued or in hand.
    bool isLoading() const { return _loader != nullptr; }
    // An atlas page: sprites of every screen are made from it, so once uploaded it is kept
    // however long it goes unused rather than decoded again.
    void setAtlasPage() { _atlasPage = true; }
    bool isAtlasPage() const { return _atlasPage; }
    bool isFromFile() const { return !_path.empty(); }
    // Bytes held by the decoded pixels (none while a loader thread may be at them).
    size_t pixelBytes() const;
    // Bytes taken from the picture budget: the decoded size of a picture from outside the
    // application's resources, none for the resources' own.
    size_t budgetBytes() const { return _budgetBytes; }
    // Bumped whenever the pixels change, so renderers know to upload again.
    unsigned getVersion() const { return _version; }

private:
    friend class TextureLoader;
    Texture() = default;
    // Set, on the main thread only, while a loader has the picture queued or a loader thread may
    // be writing its pixels; until it is cleared the main thread leaves the pixels alone.
    TextureLoader* _loader = nullptr;
    std::string _path;
    Size _pixelSize;
    PixelImage* _surface = nullptr;
    bool _decodeFailed = false;
    bool _failureLogged = false;
    bool _pixelsLetGo = false;
    bool _atlasPage = false;
    unsigned _version = 1;
    size_t _budgetBytes = 0; // taken from the picture budget, given back when the texture goes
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
    // Lets go of the pictures from outside the application's resources that nothing but the
    // cache holds, giving their share of the picture budget back.
    void forgetUnusedPictures();

private:
    std::unordered_map<std::string, Ptr<Texture>> _textures;
};

} // namespace yume
