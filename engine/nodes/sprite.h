#pragma once
// A picture: an atlas frame or a whole image file.
#include <cstddef>
#include <string>

#include "engine/core/block_pool.h"
#include "engine/assets/sprite_frame.h"
#include "engine/nodes/node.h"
#include "engine/nodes/renderer.h"

namespace yume {

class Sprite : public Node {
public:
    // Every round makes and drops a few hundred sprites (four for each card), so they take their
    // memory from the same lists of same-sized blocks as actions rather than the general heap.
    static void* operator new(std::size_t size) { return block_pool::allocate(size); }
    static void operator delete(void* block, std::size_t size) { block_pool::release(block, size); }

    static Ptr<Sprite> create();
    // An image file found through the search paths; null when missing.
    static Ptr<Sprite> create(const std::string& imageFile);
    // A frame of a loaded atlas; null when no atlas has it.
    static Ptr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static Ptr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    static Ptr<Sprite> createWithTexture(Texture* texture);
    bool init() override;
    bool init(SpriteFrame* frame);

    void setSpriteFrame(SpriteFrame* frame);
    // Looks the frame up by name; false (and unchanged) when missing.
    bool setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    Texture* getTexture() const { return _frame ? _frame->getTexture() : nullptr; }
    void setFlippedX(bool f) { _flipX = f; }
    void setFlippedY(bool f) { _flipY = f; }
    bool isFlippedX() const { return _flipX; }
    bool isFlippedY() const { return _flipY; }
    void setBlendMode(BlendMode b) { _blend = b; }

    void draw(Renderer& renderer, const AffineTransform& nodeToScene, uint8_t opacity, Color3B color) override;

private:
    Ptr<SpriteFrame> _frame;
    bool _flipX = false, _flipY = false;
    BlendMode _blend = BlendMode::Alpha;
};

} // namespace yume
