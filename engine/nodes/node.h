#pragma once
// The scene graph's base object: position, anchor, size, scale, rotation, opacity, colour,
// visibility, tag and z-order, children, actions and timers.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/actions/action_manager.h"
#include "engine/actions/scheduler.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace yume {

class Renderer;
class Grid3D;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Ptr<Node> create();
    virtual bool init() { return true; }
    ~Node() override;

    // ---- geometry ----
    void setPosition(Vec2 p) { _position = p; }
    void setPosition(float x, float y) { _position = {x, y}; }
    Vec2 getPosition() const { return _position; }
    void setPositionX(float x) { _position.x = x; }
    void setPositionY(float y) { _position.y = y; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setAnchorPoint(Vec2 a) { _anchor = a; }
    Vec2 getAnchorPoint() const { return _anchor; }
    // Scenes and layers put their origin at their position whatever their anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) { _ignoreAnchor = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchor; }
    virtual void setContentSize(Size s) { _contentSize = s; }
    Size getContentSize() const {
        settleContentSize();
        return _contentSize;
    }
    void setScale(float s) { _scaleX = _scaleY = s; }
    void setScale(float sx, float sy) { _scaleX = sx; _scaleY = sy; }
    void setScaleX(float s) { _scaleX = s; }
    void setScaleY(float s) { _scaleY = s; }
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, clockwise.
    void setRotation(float degrees) { _rotation = degrees; }
    float getRotation() const { return _rotation; }

    // ---- appearance ----
    virtual void setOpacity(uint8_t o) { _opacity = o; }
    uint8_t getOpacity() const { return _opacity; }
    virtual void setColor(Color3B c) { _color = c; }
    Color3B getColor() const { return _color; }
    // Off by default: a node's opacity and colour apply to itself only unless cascading is on.
    void setCascadeOpacityEnabled(bool on) { _cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool on) { _cascadeColor = on; }
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;
    void setVisible(bool v) { _visible = v; }
    bool isVisible() const { return _visible; }
    // Visible itself and all its ancestors.
    bool isVisibleInTree() const;
    // Drawn before `other` and not inside it, in one tree: whatever this node shows lies beneath
    // what `other` shows. A parent lies beneath its children of z 0 and above, and above those of
    // negative z. False for nodes of different trees.
    bool liesBeneath(const Node& other) const;

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& n) { _name = n; }
    const std::string& getName() const { return _name; }

    // ---- children ----
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    Node* getChildByTag(int tag) const;
    const std::vector<Ptr<Node>>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int zOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _zOrder; }
    // Children ordered for drawing: by z, then by the order they were added or re-ordered.
    void sortAllChildren();

    // ---- transforms ----
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The box around the content in the parent's coordinates, through scale and rotation.
    Rect getBoundingBox() const;
    // The same box in scene (world) coordinates.
    Rect getWorldBoundingBox() const;

    // ---- actions ----
    Action* runAction(Ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;

    // ---- timers ----
    void schedule(Scheduler::Callback fn, float interval, const std::string& key);
    void schedule(Scheduler::Callback fn, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(Scheduler::Callback fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float) {}
    void unscheduleAllCallbacks();

    // Pauses or resumes this node's actions and timers.
    void pause();
    void resume();

    // ---- life in the running scene ----
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish() {}
    virtual void onExit();
    bool isRunning() const { return _running; }
    // Stops the actions and timers of this node and of all its descendants.
    virtual void cleanup();

    // ---- drawing ----
    virtual void visit(Renderer& renderer, const AffineTransform& parentToScene, uint8_t parentOpacity,
                       Color3B parentColor);
    virtual void draw(Renderer&, const AffineTransform& /*nodeToScene*/, uint8_t /*opacity*/,
                      Color3B /*color*/) {}
    void setGrid(Ptr<Grid3D> grid);
    Grid3D* getGrid() const { return _grid.get(); }

public:
    Node();

protected:
    void insertChild(Node* child, int zOrder);

    // A node that works its size out from its content (a label lays out its text) may put that
    // off: it marks the size stale, and the next read of the size, the bounding box or the
    // transform calls computeContentSize() once.
    void markContentSizeStale() { _contentSizeStale = true; }
    void settleContentSize() const {
        if (!_contentSizeStale) return;
        _contentSizeStale = false;
        const_cast<Node*>(this)->computeContentSize(); // every node is made non-const by create()
    }
    virtual void computeContentSize() {}

    Vec2 _position;
    Vec2 _anchor{0, 0};
    bool _ignoreAnchor = false;
    Size _contentSize;
    mutable bool _contentSizeStale = false;
    float _scaleX = 1, _scaleY = 1, _rotation = 0;
    uint8_t _opacity = 255;
    Color3B _color;
    bool _cascadeOpacity = false, _cascadeColor = false;
    bool _visible = true;
    int _tag = kInvalidTag;
    std::string _name;
    int _zOrder = 0;
    unsigned _orderOfArrival = 0;
    bool _childrenDirty = false;
    std::vector<Ptr<Node>> _children;
    Node* _parent = nullptr;
    bool _running = false;
    Ptr<Grid3D> _grid;

private:
    friend class ActionManager;
    friend class Scheduler;
    ActionManager::Entry* _actionEntry = nullptr; // this node's running actions, if it has any
    std::uint64_t _schedulerPauseMark = 0;        // its timers are paused while this is the scheduler's mark
};

} // namespace yume
