#pragma once
// A vertical scroll view: a window of `viewSize` onto a taller container. Dragging, or turning the
// mouse wheel over the view, moves the container, kept inside its bounds; drawing is clipped to
// the view. A list taller than its view shows a thin bar at its right edge, inside the screen: how
// much of the list is in view and where. It does not swallow touches, so buttons inside it still
// get theirs.
#include "engine/nodes/scene.h"

namespace yume {

class ScrollView : public Layer {
public:
    static Ptr<ScrollView> create(Size viewSize, Node* container = nullptr);
    bool init(Size viewSize, Node* container);

    void setViewSize(Size size) { _viewSize = size; }
    Size getViewSize() const { return _viewSize; }
    Node* getContainer() const { return _container.get(); }
    void setContainer(Node* container);
    // The scrolled content's size (the container's).
    void setContentSize(Size size) override;
    Size getScrollContentSize() const;
    // The container's position inside the view; clamped to the bounds.
    void setContentOffset(Vec2 offset);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isDragging() const { return _dragging; }
    // The view's rectangle in scene coordinates.
    Rect getViewRect() const;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    // Scrolls as a drag of the same distance would, when the pointer is over the view.
    bool onWheel(const Wheel& wheel) override;

private:
    Vec2 clamp(Vec2 offset) const;
    // Moves the content as a finger drawn from one scene point to the other would.
    void scrollAlong(Vec2 sceneFrom, Vec2 sceneTo);
    void drawScrollBar(Renderer& renderer, const AffineTransform& toScene, uint8_t opacity);
    Size _viewSize;
    Ptr<Node> _container;
    bool _dragging = false;

public:
    // Clips its children to the view.
    void visit(Renderer& renderer, const AffineTransform& parentToScene, uint8_t opacity, Color3B color) override;
};

} // namespace yume
