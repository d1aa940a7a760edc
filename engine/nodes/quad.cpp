/*
 * Draws a textured or plain rectangle as two triangles, sending its corners through the node's
 * transform.
 */
#include "engine/nodes/quad.h"

#include <vector>

namespace yume {

void drawQuad(Renderer& renderer, const AffineTransform& t, const Rect& local, const Rect& uv, bool rotated,
              Color4B color, Texture* texture, BlendMode blend) {
    Vec2 bl = t.apply(Vec2{local.getMinX(), local.getMinY()});
    Vec2 br = t.apply(Vec2{local.getMaxX(), local.getMinY()});
    Vec2 tl = t.apply(Vec2{local.getMinX(), local.getMaxY()});
    Vec2 tr = t.apply(Vec2{local.getMaxX(), local.getMaxY()});
    // Texture coordinates have y going down.
    float u0 = uv.getMinX(), u1 = uv.getMaxX(), v0 = uv.getMinY(), v1 = uv.getMaxY();
    Vec2 tBL{u0, v1}, tBR{u1, v1}, tTL{u0, v0}, tTR{u1, v0};
    // A turned frame has its top edge running down the right side of the stored area, so the top
    // left corner samples (u1, v0) and the top right (u1, v1).
    if (rotated) {
        tBL = {u0, v0};
        tBR = {u0, v1};
        tTL = {u1, v0};
        tTR = {u1, v1};
    }
    // Both triangles share the diagonal from top left to bottom right.
    std::vector<Vertex> v{{bl, color, tBL}, {br, color, tBR}, {tl, color, tTL},
                          {tl, color, tTL}, {br, color, tBR}, {tr, color, tTR}};
    renderer.drawTriangles(v, texture, blend);
}

} // namespace yume
