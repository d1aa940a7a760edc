#pragma once
// What nodes need from whatever draws them. The window backend and the off-screen render
// target implement it; the headless backend draws nothing.
#include <vector>

#include "engine/core/geometry.h"

namespace yume {

class Texture;
class Grid3D;

struct Vertex {
    Vec2 position;  // scene coordinates
    Color4B color;
    Vec2 texCoord;  // 0..1 on the texture
};

enum class BlendMode { Alpha, Additive };

class Renderer {
public:
    virtual ~Renderer() = default;
    // Triangles (three vertices each) with an optional texture.
    virtual void drawTriangles(const std::vector<Vertex>& vertices, Texture* texture, BlendMode blend) = 0;
    // Clip to a rectangle in scene coordinates until the matching pop.
    virtual void pushClip(const Rect& sceneRect) = 0;
    virtual void popClip() = 0;
    // Everything drawn between begin and end is captured, then drawn through the grid's mesh.
    // `nodeToScene` maps the grid's own coordinates to the scene.
    virtual void beginGrid(const Grid3D& grid, const AffineTransform& nodeToScene) = 0;
    virtual void endGrid() = 0;
};

} // namespace yume
