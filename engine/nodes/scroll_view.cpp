/*
 * Moves a container node inside a clipped window, with the container's position as the single
 * record of how far the list is scrolled. Touch moves and wheel turns both end in scrollAlong,
 * which turns a scene movement into a vertical step and hands it to setContentOffset, where clamp
 * keeps it in bounds. Drawing reads the same position back to place the scroll bar. The arithmetic
 * relies on setContainer having put the container's anchor at its lower left corner.
 */
#include "engine/nodes/scroll_view.h"

#include <algorithm>

#include "engine/nodes/director.h"
#include "engine/nodes/quad.h"
#include "engine/nodes/renderer.h"

namespace yume {

Ptr<ScrollView> ScrollView::create(Size viewSize, Node* container) { return makeInit<ScrollView>(viewSize, container); }

bool ScrollView::init(Size viewSize, Node* container) {
    Layer::init();
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0, 0});
    _viewSize = viewSize;
    // Calls the Node version because the override here resizes the container, not the view.
    Node::setContentSize(viewSize);
    _swallowsTouches = false;
    _touchEnabled = true;
    // The temporary Ptr keeps a fresh node alive until setContainer has stored its own reference.
    setContainer(container ? container : Node::create().get());
    return true;
}

void ScrollView::setContainer(Node* container) {
    if (!container) return;
    if (_container) removeChild(_container, true);
    _container = container;
    container->setIgnoreAnchorPointForPosition(false);
    container->setAnchorPoint({0, 0});
    container->setPosition(0, 0);
    addChild(container);
}

void ScrollView::setContentSize(Size size) {
    if (_container) _container->setContentSize(size);
}

Size ScrollView::getScrollContentSize() const { return _container ? _container->getContentSize() : Size(); }

// Needs a container, which setContentOffset checks for first. A 300 high view of 1000 high content
// gives -700, the offset that shows the top; offset 0 shows the bottom.
Vec2 ScrollView::minContainerOffset() const {
    Size c = getScrollContentSize();
    return {_viewSize.width - c.width * _container->getScaleX(), _viewSize.height - c.height * _container->getScaleY()};
}

Vec2 ScrollView::maxContainerOffset() const { return {0, 0}; }

// Content shorter than the view stays pinned with its top at the view's top.
Vec2 ScrollView::clamp(Vec2 o) const {
    // The lower bound is applied last, so it wins when content is short: 200 in a view of 300
    // gives lo.y = 100, and every offset becomes 100.
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    o.x = std::max(lo.x, std::min(hi.x, o.x));
    o.y = std::max(lo.y, std::min(hi.y, o.y));
    return o;
}

void ScrollView::setContentOffset(Vec2 offset) {
    if (_container) _container->setPosition(clamp(offset));
}

Vec2 ScrollView::getContentOffset() const { return _container ? _container->getPosition() : Vec2(); }

Rect ScrollView::getViewRect() const {
    return getNodeToWorldTransform().apply(Rect(0, 0, _viewSize.width, _viewSize.height));
}

bool ScrollView::onTouchBegan(Touch* touch) {
    // A second finger is refused during a drag, so the dispatcher sends it no moves or end.
    if (!isVisibleInTree() || _dragging) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    _dragging = true;
    return true;
}

void ScrollView::scrollAlong(Vec2 sceneFrom, Vec2 sceneTo) {
    // The movement in the view's own coordinates; only the vertical part scrolls.
    float dy = convertToNodeSpace(sceneTo).y - convertToNodeSpace(sceneFrom).y;
    Vec2 o = getContentOffset();
    setContentOffset({o.x, o.y + dy});
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!_dragging) return;
    scrollAlong(touch->getPreviousLocation(), touch->getLocation());
}

bool ScrollView::onWheel(const Wheel& wheel) {
    if (!isVisibleInTree() || !getViewRect().containsPoint(wheel.location)) return false;
    scrollAlong(wheel.location, wheel.location + Vec2(0, wheel.dy));
    // Taken even when the list is already at its end, so the turn doesn't pass on to a handler
    // behind it.
    return true;
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (!_dragging) return;
    // The last stretch up to the end point still scrolls, so the flag is cleared only afterwards.
    onTouchMoved(touch);
    _dragging = false;
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToScene, uint8_t opacity, Color3B color) {
    if (!_visible) return;
    renderer.pushClip(parentToScene.apply(getBoundingBox()));
    // The bar is drawn after the children to lie over them, and before popClip so that it is
    // clipped too.
    Node::visit(renderer, parentToScene, opacity, color);
    drawScrollBar(renderer, getNodeToParentTransform().then(parentToScene),
                  static_cast<uint8_t>(unsigned(_opacity) * opacity / 255));
    renderer.popClip();
}

void ScrollView::drawScrollBar(Renderer& renderer, const AffineTransform& toScene, uint8_t opacity) {
    constexpr float kWidth = 3, kInset = 2, kMinLength = 24;
    constexpr uint8_t kAlpha = 110;
    const float view = _viewSize.height;
    const float content = getScrollContentSize().height * (_container ? _container->getScaleY() : 1);
    // Past this check content - view is above 1, so the divisions below are sound.
    if (content <= view + 1 || view <= 0 || opacity == 0) return;
    // A view of 300 on content of 1000 gives a bar of 90. Its top is at 300 with offset -700 and
    // at 90 with offset 0, where the bar rests on the view's bottom.
    const float length = std::max(kMinLength, view * view / content);
    // 0 with the top of the list in view, 1 with its bottom.
    const float scrolled = (getContentOffset().y - (view - content)) / (content - view);
    const float top = view - std::clamp(scrolled, 0.0f, 1.0f) * (view - length);
    // Wide views (the main menu's is twice the screen) keep the bar on the screen.
    Director& director = Director::shared();
    const float screenRight = director.getVisibleOrigin().x + director.getVisibleSize().width;
    const float right = std::min(_viewSize.width, toScene.inverted().apply(Vec2(screenRight, 0)).x);
    drawQuad(renderer, toScene, Rect(right - kInset - kWidth, top - length, kWidth, length), Rect(0, 0, 0, 0), false,
             Color4B{255, 255, 255, static_cast<uint8_t>(unsigned(kAlpha) * opacity / 255)}, nullptr, BlendMode::Alpha);
}

} // namespace yume
