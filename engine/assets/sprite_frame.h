#pragma once
// Named regions of atlas textures, loaded from TexturePacker property lists.
#include <string>
#include <unordered_map>

#include "engine/assets/texture.h"
#include "engine/core/geometry.h"
#include "engine/core/value.h"
#include "engine/core/ref.h"

namespace yume {

class SpriteFrame : public Ref {
public:
    // `rectInPixels` is the region in the texture (width and height as stored, i.e. swapped when
    // rotated); `originalSize` the untrimmed image; `offset` the trimmed centre's offset from the
    // original centre, all in pixels.
    static Ptr<SpriteFrame> create(Ptr<Texture> texture, Rect rectInPixels, bool rotated, Vec2 offset,
                                   Size originalSize);
    // The whole texture as one frame.
    static Ptr<SpriteFrame> create(Ptr<Texture> texture);

    Texture* getTexture() const { return _texture.get(); }
    Rect getRectInPixels() const { return _rect; }
    bool isRotated() const { return _rotated; }
    Vec2 getOffsetInPixels() const { return _offset; }
    Size getOriginalSizeInPixels() const { return _originalSize; }
    // Texture area 0..1 of the stored region.
    Rect getUV() const;

private:
    Ptr<Texture> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();
    // Adds every frame of the atlas; false (and nothing added) when the file or its texture is
    // missing or unreadable. A frame name already known keeps its first atlas.
    bool addSpriteFramesWithFile(const std::string& plistName);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void addSpriteFrame(Ptr<SpriteFrame> frame, const std::string& name);
    size_t size() const { return _frames.size(); }
    void removeAll() { _frames.clear(); }

private:
    std::unordered_map<std::string, Ptr<SpriteFrame>> _frames;
};

// One frame of an atlas file, in pixels, as SpriteFrame::create takes it.
struct AtlasFrame {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
};
// A frame's dictionary in TexturePacker format 0 to 3; false when it is not one, or when a number
// in it is not finite ("nan" and "inf" read as numbers) or absurdly large.
bool readAtlasFrame(const ValueMap& d, int format, AtlasFrame& out);

// "{1,2}" and "{{1,2},{3,4}}" as TexturePacker writes them.
bool parseVec2(const std::string& text, Vec2& out);
bool parseRect(const std::string& text, Rect& out);

} // namespace yume
