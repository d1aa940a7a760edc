/*
 * Builds sprites around a frame and draws them as a single textured quad. A file or a bare texture
 * is first wrapped in a frame, so these paths meet in setSpriteFrame, which also sets the content
 * size. Frames measure in pixels; dividing by the director's content scale factor gives node
 * units.
 */
#include "engine/nodes/sprite.h"

#include "engine/nodes/director.h"
#include "engine/nodes/quad.h"

namespace yume {

Ptr<Sprite> Sprite::create() { return makeInit<Sprite>(); }

Ptr<Sprite> Sprite::create(const std::string& imageFile) {
    Ptr<Texture> texture = TextureCache::shared().addImage(imageFile);
    if (!texture) return nullptr;
    return createWithTexture(texture);
}

Ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(frameName);
    if (!frame) return nullptr;
    return createWithSpriteFrame(frame);
}

Ptr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    return makeInit<Sprite>(frame);
}

Ptr<Sprite> Sprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    return createWithSpriteFrame(SpriteFrame::create(Ptr<Texture>(texture)));
}

bool Sprite::init() {
    _anchor = {0.5f, 0.5f};
    return true;
}

bool Sprite::init(SpriteFrame* frame) {
    init();
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    _frame = frame;
    // Null clears the picture but keeps the last content size; draw then returns early.
    if (!frame) return;
    // A sprite is made to be drawn soon: its picture starts decoding now, in the background.
    frame->getTexture()->want();
    float s = Director::shared().getContentScaleFactor();
    Size o = frame->getOriginalSizeInPixels();
    setContentSize({o.width / s, o.height / s});
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(frameName);
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToScene, uint8_t opacity, Color3B color) {
    if (!_frame || opacity == 0) return;
    const float s = Director::shared().getContentScaleFactor();
    Rect r = _frame->getRectInPixels();
    // A rotated frame swaps its sides: a 30 by 80 rect is drawn 80 wide and 30 high.
    Size stored = _frame->isRotated() ? Size(r.size.height, r.size.width) : r.size;
    Size o = _frame->getOriginalSizeInPixels();
    // With an original width of 100, a stored width of 60, an offset of 5 and a scale of 2, the
    // quad starts at (5 + 20) / 2 = 12.5 and is 30 wide.
    Vec2 off = _frame->getOffsetInPixels();
    // The trimmed picture sits inside the original size, moved by its offset.
    Rect local((off.x + (o.width - stored.width) / 2) / s, (off.y + (o.height - stored.height) / 2) / s,
               stored.width / s, stored.height / s);
    AffineTransform t = nodeToScene;
    if (_flipX || _flipY) {
        // Mirrors within the content box, x becoming width - x, so trimmed margins change sides
        // too: in a width of 50, a quad from 12.5 to 42.5 lands on 7.5 to 37.5.
        AffineTransform flip;
        flip.a = _flipX ? -1.f : 1.f;
        flip.d = _flipY ? -1.f : 1.f;
        flip.tx = _flipX ? _contentSize.width : 0;
        flip.ty = _flipY ? _contentSize.height : 0;
        t = flip.then(nodeToScene);
    }
    drawQuad(renderer, t, local, _frame->getUV(), _frame->isRotated(), Color4B{color.r, color.g, color.b, opacity},
             _frame->getTexture(), _blend);
}

} // namespace yume
