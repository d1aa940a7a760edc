#pragma once
// Lines and filled shapes in the node's own coordinates.
#include <vector>

#include "engine/nodes/node.h"
#include "engine/nodes/renderer.h"

namespace yume {

class DrawNode : public Node {
public:
    static Ptr<DrawNode> create();
    // A thick line with its ends at `from` and `to`.
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    // A convex polygon, filled, with an optional border.
    void drawPolygon(const std::vector<Vec2>& points, Color4F fill, float borderWidth, Color4F border);
    void drawDot(Vec2 centre, float radius, Color4F color);
    void drawRect(Vec2 origin, Vec2 destination, Color4F color);
    void clear() { _triangles.clear(); }
    size_t getTriangleCount() const { return _triangles.size() / 3; }

    void draw(Renderer& renderer, const AffineTransform& nodeToScene, uint8_t opacity, Color3B color) override;

private:
    void triangle(Vec2 a, Vec2 b, Vec2 c, Color4B color);
    std::vector<Vertex> _triangles; // local coordinates
};

} // namespace yume
