/*
 * Keeps a tree of nodes in which a parent owns its children and each child points back with a bare
 * pointer. Entering and leaving the running scene spread down the tree and resume or pause each
 * node's actions and timers, which live in the Director's managers. Drawing also goes from the top
 * down: visit() sorts the children if needed, combines transform, opacity and colour with the
 * parent's, and draws the node between its children of negative z and the rest.
 */
#include "engine/nodes/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/action_manager.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/grid.h"
#include "engine/nodes/renderer.h"

namespace yume {

namespace {
// One counter serves all nodes, so a later number means added or reordered later; it breaks ties
// between siblings of equal z.
unsigned nextOrderOfArrival() {
    static unsigned counter = 0;
    return ++counter;
}
ActionManager& actions() { return Director::shared().getActionManager(); }
Scheduler& scheduler() { return Director::shared().getScheduler(); }

// Calls f on each child the node had when the walk began, in order. f may add or remove children,
// so the walk goes over a copy, which also keeps a child that is taken away alive until the walk
// ends. Nodes have few children, so the copy fits on the stack as a rule.
template <class F> void forEachChildAtStart(const std::vector<Ptr<Node>>& children, F&& f) {
    constexpr size_t kOnStack = 8;
    const size_t n = children.size();
    if (n == 0) return;
    if (n > kOnStack) {
        const std::vector<Ptr<Node>> copy = children;
        for (const auto& c : copy) f(c.get());
        return;
    }
    // Held by hand, not by Ptr, so that only the slots in use are touched.
    Node* copy[kOnStack];
    // All are retained before the first call, because f on one child may remove another that comes
    // later in the walk.
    for (size_t i = 0; i < n; ++i) (copy[i] = children[i].get())->retain();
    for (size_t i = 0; i < n; ++i) f(copy[i]);
    for (size_t i = 0; i < n; ++i) copy[i]->release(); // first to last, as a vector lets go
}
} // namespace

Node::Node() = default;

Node::~Node() {
    // The timer made by scheduleUpdate() captures a bare `this`, so it must be gone before the
    // node is. Children that someone else still holds outlive the node and must not keep a pointer
    // to it.
    actions().forgetTarget(this);
    scheduler().unscheduleAllForTarget(this);
    for (auto& child : _children) child->_parent = nullptr;
}

Ptr<Node> Node::create() { return makeInit<Node>(); }

uint8_t Node::getDisplayedOpacity() const {
    unsigned o = _opacity;
    // The walk ends at the first ancestor that does not cascade, whatever lies above it, which
    // matches visit() handing 255 to such a node's children. Opacity 200 under a cascading parent
    // of 128 gives 200 * 128 / 255 = 100.
    for (Node* p = _parent; p && p->_cascadeOpacity; p = p->_parent) o = o * p->_opacity / 255;
    return static_cast<uint8_t>(o);
}

Color3B Node::getDisplayedColor() const {
    unsigned r = _color.r, g = _color.g, b = _color.b;
    for (Node* p = _parent; p && p->_cascadeColor; p = p->_parent) {
        r = r * p->_color.r / 255;
        g = g * p->_color.g / 255;
        b = b * p->_color.b / 255;
    }
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->_visible) return false;
    return true;
}

bool Node::liesBeneath(const Node& other) const {
    // The two paths from the root, compared where they part.
    auto pathOf = [](const Node* n) {
        std::vector<const Node*> path;
        for (; n; n = n->_parent) path.push_back(n);
        std::reverse(path.begin(), path.end());
        return path;
    };
    const std::vector<const Node*> mine = pathOf(this), theirs = pathOf(&other);
    if (mine.front() != theirs.front()) return false;
    // The roots are equal by now, so the comparison starts one level down and stops at the first
    // pair of nodes that differ, or at the end of the shorter path.
    size_t i = 1;
    while (i < mine.size() && i < theirs.size() && mine[i] == theirs[i]) ++i;
    if (i == theirs.size()) return false; // inside `other`, or `other` itself
    if (i == mine.size()) return theirs[i]->_zOrder >= 0; // an ancestor of `other`
    const Node* a = mine[i];
    const Node* b = theirs[i];
    // This is the order sortAllChildren() uses, read from the nodes themselves, so the answer
    // holds even while the children await sorting.
    if (a->_zOrder != b->_zOrder) return a->_zOrder < b->_zOrder;
    return a->_orderOfArrival < b->_orderOfArrival;
}

// ---- children ----

void Node::addChild(Node* child) { addChild(child, child ? child->_zOrder : 0); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->_tag : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    // A child is never moved between parents: it must be removed from the old one first, and here
    // its tag and z stay as they were.
    if (child->_parent) {
        log("#### addChild: node already has a parent");
        return;
    }
    child->_tag = tag;
    insertChild(child, zOrder);
    // This comes after the insertion so that onEnter() finds the parent set. Under a node that is
    // not running, the child enters later, with its parent.
    if (_running) child->onEnter();
}

void Node::insertChild(Node* child, int zOrder) {
    child->_zOrder = zOrder;
    child->_orderOfArrival = nextOrderOfArrival();
    child->_parent = this;
    // Room for a few at once: a node with children mostly has several (a card has four).
    if (_children.capacity() == 0) _children.reserve(4);
    _children.push_back(child);
    _childrenDirty = true;
}

// Among equal tags the first in the list wins, and sorting can change which that is: after adding
// z 1 and then z 0 with one tag, the z 1 child is found until the next sort, then the other.
Node* Node::getChildByTag(int tag) const {
    for (auto& c : _children)
        if (c->_tag == tag) return c.get();
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;
    // The list may hold the last reference, and `child` is still used by the callbacks and by the
    // search below.
    Ptr<Node> keepAlive(child);
    if (_running) child->onExit();
    if (cleanup) child->cleanup();
    child->_parent = nullptr;
    // The search waits until the callbacks are over, since they may change _children and would
    // invalidate an iterator; they may even have removed this child already.
    auto it = std::find_if(_children.begin(), _children.end(), [child](auto& c) { return c.get() == child; });
    if (it != _children.end()) _children.erase(it);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // With the list moved out first, callbacks can add children without disturbing the loop, and
    // those new children stay. The local list keeps the old ones alive meanwhile.
    auto children = std::move(_children);
    _children.clear();
    for (auto& child : children) {
        if (_running) child->onExit();
        if (cleanup) child->cleanup();
        child->_parent = nullptr;
    }
}

// If the parent held the last reference, this node is destroyed before the call returns.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->_parent != this) return;
    child->_zOrder = zOrder;
    // A fresh number is taken even when z is unchanged, so the child moves in front of its
    // siblings of equal z. Its place in the list changes at the next sort.
    child->_orderOfArrival = nextOrderOfArrival();
    _childrenDirty = true;
}

void Node::setLocalZOrder(int z) {
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _zOrder = z;
}

void Node::sortAllChildren() {
    if (!_childrenDirty) return;
    std::stable_sort(_children.begin(), _children.end(), [](const Ptr<Node>& a, const Ptr<Node>& b) {
        if (a->_zOrder != b->_zOrder) return a->_zOrder < b->_zOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _childrenDirty = false;
}

// ---- transforms ----

AffineTransform Node::getNodeToParentTransform() const {
    const float rad = _rotation * std::numbers::pi_v<float> / 180.0f;
    // Most nodes never turn, and the sine and cosine of no turn are exact (the sine keeps the sign
    // of a negative zero).
    const bool turned = rad != 0;
    const float cs = turned ? std::cos(rad) : 1.0f, sn = turned ? std::sin(rad) : rad;
    // Reading the size through the getter runs any layout that was put off, since the anchor
    // offset depends on it.
    const Size size = getContentSize();
    const Vec2 ap{_anchor.x * size.width, _anchor.y * size.height};
    // Adding the anchor offset cancels its subtraction below, so an unscaled, unturned node has
    // its origin at _position. Scaling and turning still pivot on the anchor point.
    const Vec2 pos = _ignoreAnchor ? _position + ap : _position;
    AffineTransform t;
    t.a = cs * _scaleX;
    t.b = -sn * _scaleX;
    t.c = sn * _scaleY;
    t.d = cs * _scaleY;
    // The translation is chosen so that the anchor point lands on pos: size 100 by 40, anchor
    // {0.5, 0.5}, scale 2 and position {200, 100} give tx = 200 - 2 * 50 = 100 and ty = 100 - 2 *
    // 20 = 60.
    t.tx = pos.x - (t.a * ap.x + t.c * ap.y);
    t.ty = pos.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) t = t.then(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Rect Node::getBoundingBox() const {
    const Size size = getContentSize();
    return getNodeToParentTransform().apply(Rect(0, 0, size.width, size.height));
}

Rect Node::getWorldBoundingBox() const {
    const Size size = getContentSize();
    return getNodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
}

// ---- actions ----

Action* Node::runAction(Ptr<Action> action) {
    if (!action) return nullptr;
    // Taken before the move empties `action`; the caller gets a borrowed pointer, not a reference
    // of its own.
    Action* running = action.get();
    // An action given to a node outside the running scene is handed over with true here and waits
    // for the resume() in onEnter(); the timers below follow the same rule.
    actions().addAction(std::move(action), this, !_running);
    return running;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actions().removeAction(action); }
void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, const_cast<Node*>(this)); }
int Node::getNumberOfRunningActions() const {
    return actions().getNumberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// ---- timers ----

void Node::schedule(Scheduler::Callback fn, float interval, const std::string& key) {
    scheduler().schedule(std::move(fn), this, interval, Scheduler::kRepeatForever, 0, !_running, key);
}

void Node::schedule(Scheduler::Callback fn, float interval, unsigned repeat, float delay, const std::string& key) {
    scheduler().schedule(std::move(fn), this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(Scheduler::Callback fn, float delay, const std::string& key) {
    scheduler().schedule(std::move(fn), this, 0, 0, delay, !_running, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(key, const_cast<Node*>(this)); }

void Node::scheduleUpdate() {
    scheduler().scheduleUpdate([this](float dt) { update(dt); }, this, 0, !_running);
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

void Node::pause() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

// ---- lifecycle ----

void Node::onEnter() {
    // Set before the walk, so a child added by a callback enters through addChild(). The walk does
    // not include it, and the checks skip children that were removed or have already entered.
    _running = true;
    resume();
    forEachChildAtStart(_children, [this](Node* c) {
        if (c->_parent == this && !c->_running) c->onEnter();
    });
}

void Node::onExit() {
    // Cleared first, so a child added during the walk does not enter. Actions and timers are
    // paused, not dropped, so a node removed without cleanup goes on with them when it is added
    // again.
    _running = false;
    pause();
    forEachChildAtStart(_children, [this](Node* c) {
        if (c->_parent == this && c->_running) c->onExit();
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildAtStart(_children, [](Node* c) { c->cleanup(); });
}

// ---- drawing ----

void Node::setGrid(Ptr<Grid3D> grid) { _grid = grid; }

void Node::visit(Renderer& renderer, const AffineTransform& parentToScene, uint8_t parentOpacity,
                 Color3B parentColor) {
    if (!_visible) return;
    sortAllChildren();
    const AffineTransform toScene = getNodeToParentTransform().then(parentToScene);
    const uint8_t opacity = static_cast<uint8_t>(unsigned(_opacity) * parentOpacity / 255);
    const Color3B color{static_cast<uint8_t>(unsigned(_color.r) * parentColor.r / 255),
                        static_cast<uint8_t>(unsigned(_color.g) * parentColor.g / 255),
                        static_cast<uint8_t>(unsigned(_color.b) * parentColor.b / 255)};
    // Without cascading the children start afresh at 255 and white, so a node of opacity 0 can
    // still show its children.
    const uint8_t childOpacity = _cascadeOpacity ? opacity : 255;
    const Color3B childColor = _cascadeColor ? color : Color3B::white();
    // The local reference keeps the grid alive and makes beginGrid() and endGrid() pair up even if
    // _grid is replaced in between; the two enclose the node and its whole subtree.
    Ptr<Grid3D> grid = _grid;
    if (grid) renderer.beginGrid(*grid, toScene);
    // Drawing never changes the tree, so the children are walked in place.
    size_t i = 0;
    // Relies on the sort above: children of z -1, 0 and 2 are drawn as -1, the node itself, 0, 2.
    for (; i < _children.size() && _children[i]->_zOrder < 0; ++i)
        _children[i]->visit(renderer, toScene, childOpacity, childColor);
    draw(renderer, toScene, opacity, color);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, toScene, childOpacity, childColor);
    if (grid) renderer.endGrid();
}

} // namespace yume
