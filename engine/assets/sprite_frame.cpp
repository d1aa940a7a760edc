/*
 * Builds named frames from an atlas property list and its page texture, and keeps them by name.
 * Loading finds the list, reads its format and page name, gets the page from the texture cache,
 * then turns each dictionary into an AtlasFrame and that into a SpriteFrame. No frame is added
 * until the page is found, so a missing list or page leaves the table as it was. A frame's
 * rectangle is kept as its pixels lie in the page, width and height swapped when rotated.
 */
#include "engine/assets/sprite_frame.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/services/files.h"

namespace yume {

Ptr<SpriteFrame> SpriteFrame::create(Ptr<Texture> texture, Rect rect, bool rotated, Vec2 offset, Size originalSize) {
    // getUV() uses the texture unchecked, so no frame may exist without one.
    if (!texture) return nullptr;
    Ptr<SpriteFrame> f(new SpriteFrame());
    f->_texture = texture;
    f->_rect = rect;
    f->_rotated = rotated;
    f->_offset = offset;
    f->_originalSize = originalSize;
    return f;
}

Ptr<SpriteFrame> SpriteFrame::create(Ptr<Texture> texture) {
    if (!texture) return nullptr;
    Size s = texture->getPixelSize();
    return create(texture, Rect(0, 0, s.width, s.height), false, {0, 0}, s);
}

// On a 1024 x 512 page, a region at 256, 128 of 64 x 32 gives origin 0.25, 0.25 and size 0.0625,
// 0.0625. A page without a size gives a default Rect instead of a division by zero.
Rect SpriteFrame::getUV() const {
    Size s = _texture->getPixelSize();
    if (s.width <= 0 || s.height <= 0) return {};
    return {_rect.origin.x / s.width, _rect.origin.y / s.height, _rect.size.width / s.width,
            _rect.size.height / s.height};
}

// Succeeds only when both numbers were read; on failure `out.x` may already have been overwritten.
bool parseVec2(const std::string& text, Vec2& out) {
    return std::sscanf(text.c_str(), " { %f , %f }", &out.x, &out.y) == 2;
}

bool parseRect(const std::string& text, Rect& out) {
    return std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } }", &out.origin.x, &out.origin.y,
                       &out.size.width, &out.size.height) == 4;
}

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache instance;
    return instance;
}

void SpriteFrameCache::addSpriteFrame(Ptr<SpriteFrame> frame, const std::string& name) {
    // emplace leaves an existing entry alone, so the first frame under a name stays.
    if (frame) _frames.emplace(name, frame);
}

// The cache keeps ownership: a caller that needs the frame beyond removeAll() must hold its own
// reference.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.get();
}

namespace {

// No atlas page is anywhere near this many pixels across.
constexpr float kLargestPixel = 1e6f;

bool sensible(float v) { return std::isfinite(v) && std::abs(v) <= kLargestPixel; }

bool sensible(const AtlasFrame& f) {
    return sensible(f.rect.origin.x) && sensible(f.rect.origin.y) && sensible(f.rect.size.width) &&
           sensible(f.rect.size.height) && sensible(f.offset.x) && sensible(f.offset.y) &&
           sensible(f.original.width) && sensible(f.original.height);
}

// Formats 0 to 3 of the TexturePacker property list.
bool readFrame(const ValueMap& d, int format, AtlasFrame& f) {
    if (format == 0) {
        f.rect = {valueAt(d, "x").asFloat(), valueAt(d, "y").asFloat(), valueAt(d, "width").asFloat(),
                  valueAt(d, "height").asFloat()};
        f.offset = {valueAt(d, "offsetX").asFloat(), valueAt(d, "offsetY").asFloat()};
        f.original = {valueAt(d, "originalWidth").asFloat(), valueAt(d, "originalHeight").asFloat()};
        // A negative original size counts by its magnitude: -64 x 32 becomes 64 x 32.
        f.original = {std::abs(f.original.width), std::abs(f.original.height)};
        return true;
    }
    Vec2 size;
    if (format == 3) {
        Rect r;
        if (!parseRect(valueAt(d, "textureRect").asString(), r)) return false;
        f.rotated = valueAt(d, "textureRotated").asBool();
        parseVec2(valueAt(d, "spriteOffset").asString(), f.offset);
        // Falls back to the size before turning: a rotated {{10,20},{30,50}} without a readable
        // source size gets original 30 x 50, while its stored region becomes 50 x 30.
        if (!parseVec2(valueAt(d, "spriteSourceSize").asString(), size)) size = {r.size.width, r.size.height};
        // Version 3 gives the unrotated size; the stored region is turned.
        f.rect = f.rotated ? Rect(r.origin, Size(r.size.height, r.size.width)) : r;
    } else {
        // Every format other than 0 and 3 is read this way, but only 2 can mark a frame as
        // rotated.
        if (!parseRect(valueAt(d, "frame").asString(), f.rect)) return false;
        f.rotated = format == 2 && valueAt(d, "rotated").asBool();
        parseVec2(valueAt(d, "offset").asString(), f.offset);
        // Must come before the swap below, since the original size is that of the upright image.
        if (!parseVec2(valueAt(d, "sourceSize").asString(), size)) size = {f.rect.size.width, f.rect.size.height};
        // Versions 1 and 2 give the frame as it appears, so the stored region is turned.
        if (f.rotated) f.rect.size = {f.rect.size.height, f.rect.size.width};
    }
    f.original = {size.x, size.y};
    return true;
}

} // namespace

bool readAtlasFrame(const ValueMap& d, int format, AtlasFrame& out) {
    // Filled apart from `out`, which therefore stays unchanged when the frame is refused.
    AtlasFrame f;
    if (!readFrame(d, format, f) || !sensible(f)) return false;
    out = f;
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    auto& files = FileUtils::shared();
    std::string path = files.fullPathForFilename(plistName);
    if (path.empty()) {
        log("#### atlas %s not found", plistName.c_str());
        return false;
    }
    ValueMap root = files.getValueMapFromFile(path);
    const ValueMap& frames = valueAt(root, "frames").asValueMap();
    const ValueMap& meta = valueAt(root, "metadata").asValueMap();
    if (frames.empty()) {
        log("#### atlas %s has no frames", plistName.c_str());
        return false;
    }
    int format = valueAt(meta, "format").asInt();
    std::string textureName = valueAt(meta, "textureFileName").asString();
    if (textureName.empty()) {
        // A list named "ui/menu.plist" without a texture name looks for "menu.png".
        textureName = std::filesystem::path(plistName).replace_extension(".png").filename().string();
    }
    std::string dir = std::filesystem::path(path).parent_path().string();
    // The page beside the list comes first; only then is the bare name looked up through the
    // search paths.
    Ptr<Texture> texture = TextureCache::shared().addImage(dir + "/" + textureName);
    if (!texture) texture = TextureCache::shared().addImage(textureName);
    if (!texture) {
        log("#### atlas %s: texture %s not found", plistName.c_str(), textureName.c_str());
        return false;
    }
    // Only the page's size is known now; its pixels are decoded once a sprite of it is made.
    texture->setAtlasPage();
    for (auto& [name, value] : frames) {
        AtlasFrame f;
        if (!readAtlasFrame(value.asValueMap(), format, f)) {
            log("#### atlas %s: bad frame %s", plistName.c_str(), name.c_str());
            // One bad frame is skipped and the rest still load, so the result is true even then.
            continue;
        }
        addSpriteFrame(SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.original), name);
    }
    return true;
}

} // namespace yume
