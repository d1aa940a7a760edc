#pragma once
// Drawing one rectangle of a texture (or a plain colour) through a node's transform.
#include "engine/core/geometry.h"
#include "engine/nodes/renderer.h"

namespace yume {

// `local` is the rectangle in the node's coordinates; `uv` the texture area, 0..1. A rotated
// atlas frame is stored turned 90 degrees clockwise.
void drawQuad(Renderer& renderer, const AffineTransform& nodeToScene, const Rect& local, const Rect& uv,
              bool rotated, Color4B color, Texture* texture, BlendMode blend);

} // namespace yume
