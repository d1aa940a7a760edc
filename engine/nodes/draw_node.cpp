/*
 * Builds shapes out of plain triangles, three vertices each, and keeps them in local coordinates
 * until clear(). Larger shapes rest on smaller ones: a polygon's border is made of segments, and a
 * segment ends in two dots. Each draw moves and tints a copy of the list and sends it in a single
 * call.
 */
#include "engine/nodes/draw_node.h"

#include <cmath>
#include <numbers>

namespace yume {

Ptr<DrawNode> DrawNode::create() { return makeInit<DrawNode>(); }

void DrawNode::triangle(Vec2 a, Vec2 b, Vec2 c, Color4B color) {
    _triangles.push_back({a, color, {}});
    _triangles.push_back({b, color, {}});
    _triangles.push_back({c, color, {}});
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
    Vec2 d = to - from;
    float len = d.length();
    if (len <= 0) {
        drawDot(from, radius, color);
        return;
    }
    // The line's normal, scaled to the radius: from (0, 0) to (10, 0) with radius 2 it is (0, 2),
    // so the band spans y from -2 to 2.
    Vec2 n{-d.y / len * radius, d.x / len * radius};
    Color4B c = color.toColor4B();
    triangle(from + n, from - n, to + n, c);
    triangle(to + n, from - n, to - n, c);
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, Color4F fill, float borderWidth, Color4F border) {
    if (points.size() < 3) return;
    Color4B f = fill.toColor4B();
    // A fan around the first point, n - 2 triangles for n points, which is why the polygon has to
    // be convex.
    if (f.a > 0)
        for (size_t i = 1; i + 1 < points.size(); ++i) triangle(points[0], points[i], points[i + 1], f);
    if (borderWidth > 0 && border.a > 0)
        for (size_t i = 0; i < points.size(); ++i)
            drawSegment(points[i], points[(i + 1) % points.size()], borderWidth / 2, border);
}

void DrawNode::drawDot(Vec2 centre, float radius, Color4F color) {
    constexpr int kSegments = 16;
    Color4B c = color.toColor4B();
    for (int i = 0; i < kSegments; ++i) {
        float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
        float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kSegments;
        triangle(centre, centre + Vec2{std::cos(a0), std::sin(a0)} * radius,
                 centre + Vec2{std::cos(a1), std::sin(a1)} * radius, c);
    }
}

void DrawNode::drawRect(Vec2 o, Vec2 d, Color4F color) {
    drawPolygon({o, {d.x, o.y}, d, {o.x, d.y}}, color, 0, {});
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& nodeToScene, uint8_t opacity, Color3B color) {
    if (_triangles.empty() || opacity == 0) return;
    std::vector<Vertex> out = _triangles;
    for (auto& v : out) {
        v.position = nodeToScene.apply(v.position);
        // Widened and multiplied before the division: 200 tinted by 128 gives 25600 / 255, so 100,
        // and a tint of 255 changes nothing.
        v.color = {static_cast<uint8_t>(unsigned(v.color.r) * color.r / 255),
                   static_cast<uint8_t>(unsigned(v.color.g) * color.g / 255),
                   static_cast<uint8_t>(unsigned(v.color.b) * color.b / 255),
                   static_cast<uint8_t>(unsigned(v.color.a) * opacity / 255)};
    }
    renderer.drawTriangles(out, nullptr, BlendMode::Alpha);
}

} // namespace yume
