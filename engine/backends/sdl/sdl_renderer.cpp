/*
 * Draws triangles, clips and grid effects through a borrowed SDL renderer. beginFrame must come
 * first: it stores the scene-to-pixel map and restarts the clip stack that later draws rely on.
 * drawTriangles converts vertices into _scratch, which submitAsRect tries to draw as one rectangle
 * and submit otherwise sends as triangles. beginGrid redirects drawing into a texture, and endGrid
 * draws that texture back as a deformed mesh, through _scratch again. endFrame closes open grids
 * before it ages the uploads.
 */
#include "engine/backends/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/grid.h"

namespace yume {

namespace {

// Rectangles {0, 0, 100, 100} and {60, 80, 100, 100} meet in {60, 80, 40, 20}. When they do not
// meet, the negative extent is held at 0, giving an empty clip.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

} // namespace

ScenePixelMap ScenePixelMap::fromDirector(const Director& director, Vec2 targetOrigin) {
    ScenePixelMap m;
    m.viewport = director.getViewportRect();
    // A target whose corner lies at (200, 100) of the frame sees a viewport origin of (240, 100)
    // as (40, 0).
    m.viewport.origin -= targetOrigin;
    m.scaleX = director.getViewScaleX();
    m.scaleY = director.getViewScaleY();
    m.designHeight = director.getDesignResolutionSize().height;
    return m;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, unsigned maxIdleTextureFrames)
    : _renderer(renderer), _uploads(renderer, maxIdleTextureFrames) {}

// The textures belong to the borrowed renderer, so they must go while it still exists.
SdlRenderer::~SdlRenderer() { destroyGridTargets(); }

void SdlRenderer::destroyGridTargets() {
    // Taken by reference so that each slot is nulled; gridTarget then creates a new texture there
    // on demand.
    for (SDL_Texture*& t : _gridTargets) {
        if (t) SDL_DestroyTexture(t);
        t = nullptr;
    }
}

void SdlRenderer::discardTextures() {
    _uploads.clear();
    destroyGridTargets();
}

void SdlRenderer::beginFrame(const ScenePixelMap& map, Color4B clear) {
    _map = map;
    _grids.clear();
    // Back to the default target first, so that the size, clear and clip below concern the output
    // and not a leftover capture.
    SDL_SetRenderTarget(_renderer, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    if (w != _outputW || h != _outputH) {
        destroyGridTargets(); // the window was resized: grid captures must match the output
        _outputW = w;
        _outputH = h;
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(_renderer);
    const Rect& vp = map.viewport;
    // Edges are rounded, not the width: from 0.4 to 10.6 gives 0 to 11, so areas that share an
    // edge round it to the same pixel.
    int x0 = static_cast<int>(std::lround(vp.getMinX())), y0 = static_cast<int>(std::lround(vp.getMinY()));
    int x1 = static_cast<int>(std::lround(vp.getMaxX())), y1 = static_cast<int>(std::lround(vp.getMaxY()));
    // Replaces the whole stack, so clips left unpopped in the last frame do not carry over.
    _clips.assign(1, intersect({x0, y0, x1 - x0, y1 - y0}, {0, 0, w, h}));
    applyClip();
}

void SdlRenderer::endFrame() {
    while (!_grids.empty()) endGrid();
    _uploads.endFrame();
}

namespace {

// Transforms leave tiny rounding differences between corners that should coincide; exact
// comparison would send upright quads down the slower path.
bool near(float a, float b) { return std::abs(a - b) < 1e-3f; }

bool sameColour(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return near(a.position.x, b.position.x) && near(a.position.y, b.position.y) && near(a.tex_coord.x, b.tex_coord.x) &&
           near(a.tex_coord.y, b.tex_coord.y) && sameColour(a.color, b.color);
}

// A texture coordinate at a whole pixel, as an atlas frame's edges are.
bool wholePixel(float coordinate, float size, int& pixel) {
    // With a size of 256, 0.25 lands on pixel 64 and passes, while 0.251 lands on 64.256 and
    // fails.
    const float at = coordinate * size;
    pixel = static_cast<int>(std::lround(at));
    return std::abs(at - static_cast<float>(pixel)) < 0.01f;
}

} // namespace

// Sprites and coloured layers come as drawQuad lays them out: bottom left, bottom right, top
// left, top left, bottom right, top right. When such a quad stands upright in the target, has
// one colour and maps its texture's whole pixels edge to edge, it is copied as a rectangle,
// which SDL's software renderer does many times faster than it fills two triangles (a sprite
// the size of the screen: about a millisecond instead of nine). Turned, sheared or rotated-frame
// quads still go as triangles.
bool SdlRenderer::submitAsRect(SDL_Texture* texture, Size texturePixels, BlendMode blend) {
    // The two triangles must share their diagonal; only then do four corners describe all six
    // vertices.
    if (_scratch.size() != 6 || !sameVertex(_scratch[2], _scratch[3]) || !sameVertex(_scratch[1], _scratch[4]))
        return false;
    const SDL_Vertex &bl = _scratch[0], &br = _scratch[1], &tl = _scratch[2], &tr = _scratch[5];
    // A rectangle takes a single colour, so a gradient has to stay as triangles.
    for (const SDL_Vertex* v : {&br, &tl, &tr})
        if (!sameColour(v->color, bl.color)) return false;
    // Left and right edges must be vertical, top and bottom horizontal. A quarter turn fails here
    // too, since bottom left and top left then differ in x.
    if (!near(bl.position.x, tl.position.x) || !near(br.position.x, tr.position.x) ||
        !near(bl.position.y, br.position.y) || !near(tl.position.y, tr.position.y))
        return false;
    // A mirrored node swaps its corners, so the extent comes from min and max rather than from the
    // names.
    const float x0 = std::min(bl.position.x, br.position.x), x1 = std::max(bl.position.x, br.position.x);
    const float y0 = std::min(bl.position.y, tl.position.y), y1 = std::max(bl.position.y, tl.position.y);
    if (x1 - x0 <= 0 || y1 - y0 <= 0) return false;
    const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    const SDL_Color c = bl.color;
    if (!texture) {
        SDL_SetRenderDrawBlendMode(_renderer, sdlBlend(blend));
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
        if (SDL_RenderFillRectF(_renderer, &dst) != 0) log("#### cannot draw a rectangle: %s", SDL_GetError());
        // True even if SDL failed: the quad has been dealt with, and the caller must not submit it
        // again as triangles.
        return true;
    }
    // The texture must run along the quad's edges: u with x alone, v with y alone.
    if (!near(bl.tex_coord.x, tl.tex_coord.x) || !near(br.tex_coord.x, tr.tex_coord.x) ||
        !near(bl.tex_coord.y, br.tex_coord.y) || !near(tl.tex_coord.y, tr.tex_coord.y))
        return false;
    // Corners are sorted by where they land on the target, so that mirroring shows up as reversed
    // texture pixels below.
    const SDL_Vertex& left = bl.position.x < br.position.x ? bl : br;
    const SDL_Vertex& right = &left == &bl ? br : bl;
    const SDL_Vertex& top = tl.position.y < bl.position.y ? tl : bl;
    const SDL_Vertex& bottom = &top == &tl ? bl : tl;
    int u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    // The source rectangle holds whole pixels only; a fractional edge would shift the picture, and
    // equal edges would leave nothing to copy.
    if (!wholePixel(left.tex_coord.x, texturePixels.width, u0) || !wholePixel(right.tex_coord.x, texturePixels.width, u1) ||
        !wholePixel(top.tex_coord.y, texturePixels.height, v0) || !wholePixel(bottom.tex_coord.y, texturePixels.height, v1) ||
        u0 == u1 || v0 == v1)
        return false;
    // If u runs from 64 on the left to 32 on the right, the source starts at 32, is 32 wide and is
    // flipped horizontally.
    const int flip = (u0 > u1 ? SDL_FLIP_HORIZONTAL : 0) | (v0 > v1 ? SDL_FLIP_VERTICAL : 0);
    const SDL_Rect src{std::min(u0, u1), std::min(v0, v1), std::abs(u1 - u0), std::abs(v1 - v0)};
    SDL_SetTextureBlendMode(texture, sdlBlend(blend));
    // Colour and alpha modulation stay on the texture after the copy, which is why submit sets
    // them back to full.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    if (SDL_RenderCopyExF(_renderer, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip)) != 0)
        log("#### cannot draw a picture: %s", SDL_GetError());
    return true;
}

void SdlRenderer::submit(SDL_Texture* texture, BlendMode blend) {
    if (texture) {
        SDL_SetTextureBlendMode(texture, sdlBlend(blend));
        // Triangles take their colour from their vertices alone.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, sdlBlend(blend));
    }
    if (SDL_RenderGeometry(_renderer, texture, _scratch.data(), static_cast<int>(_scratch.size()), nullptr, 0) != 0)
        log("#### cannot draw triangles: %s", SDL_GetError());
}

void SdlRenderer::drawTriangles(const std::vector<Vertex>& vertices, Texture* texture, BlendMode blend) {
    // Vertices that do not complete a triangle are dropped: 8 become 6.
    const size_t count = vertices.size() - vertices.size() % 3;
    if (count == 0) return;
    _scratch.resize(count);
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (size_t i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        _scratch[i] = {_map.toPixel(v.position), {v.color.r, v.color.g, v.color.b, v.color.a},
                       {v.texCoord.x, v.texCoord.y}};
        minX = std::min(minX, _scratch[i].position.x);
        maxX = std::max(maxX, _scratch[i].position.x);
        minY = std::min(minY, _scratch[i].position.y);
        maxY = std::max(maxY, _scratch[i].position.y);
    }
    // Wholly outside the clip (the title's open doors wait beside the screen): nothing to draw,
    // and its picture need not be decoded or uploaded for it.
    if (!_clips.empty()) {
        const SDL_Rect& clip = _clips.back();
        // Bounds that only touch the clip's edge count as outside, since they cover no pixel of
        // it.
        if (maxX <= static_cast<float>(clip.x) || minX >= static_cast<float>(clip.x + clip.w) ||
            maxY <= static_cast<float>(clip.y) || minY >= static_cast<float>(clip.y + clip.h))
            return;
    }
    SDL_Texture* uploaded = nullptr;
    if (texture) {
        uploaded = _uploads.get(*texture);
        if (!uploaded) return; // a picture that cannot be shown is left out, not drawn as a white box
    }
    if (!submitAsRect(uploaded, texture ? texture->getPixelSize() : Size(), blend)) submit(uploaded, blend);
}

SDL_Rect SdlRenderer::sceneRectToPixels(const Rect& r) const {
    // The y axis flips, so the corners need sorting. With scale 2, design height 320 and origin 0,
    // scene y from 10 to 30 maps to 620 and 580: top 580, height 40.
    SDL_FPoint a = _map.toPixel({r.getMinX(), r.getMinY()}), b = _map.toPixel({r.getMaxX(), r.getMaxY()});
    int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))), x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    int y0 = static_cast<int>(std::lround(std::min(a.y, b.y))), y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    return {x0, y0, x1 - x0, y1 - y0};
}

void SdlRenderer::applyClip() {
    if (!_clips.empty()) SDL_RenderSetClipRect(_renderer, &_clips.back());
}

void SdlRenderer::pushClip(const Rect& sceneRect) {
    // Each entry is already cut to the one beneath it, so a nested clip can only shrink the area,
    // and popping needs no recalculation.
    SDL_Rect outer = _clips.empty() ? SDL_Rect{0, 0, _outputW, _outputH} : _clips.back();
    _clips.push_back(intersect(outer, sceneRectToPixels(sceneRect)));
    applyClip();
}

void SdlRenderer::popClip() {
    // The viewport clip at the bottom stays: an unbalanced pop must not let drawing spill into
    // the bars.
    if (_clips.size() > 1) _clips.pop_back();
    applyClip();
}

// Nested grids need a texture each, because the outer one is still being drawn into while the
// inner one captures. A texture is created on first use and kept until a resize or
// discardTextures; null means the grid cannot be captured.
SDL_Texture* SdlRenderer::gridTarget(size_t depth) {
    if (_gridTargets.size() <= depth) _gridTargets.resize(depth + 1, nullptr);
    SDL_Texture*& target = _gridTargets[depth];
    if (!target && _outputW > 0 && _outputH > 0) {
        target = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _outputW, _outputH);
        if (!target && !_reportedGridFailure) {
            _reportedGridFailure = true;
            log("#### grid effects drawn flat: no render target (%s)", SDL_GetError());
        }
        if (target) {
            SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
        }
    }
    return target;
}

void SdlRenderer::beginGrid(const Grid3D& grid, const AffineTransform& nodeToScene) {
    // The depth is the number of grids open before this one. The pass keeps a pointer to the grid,
    // which must therefore live until the matching endGrid.
    GridPass pass{&grid, nodeToScene, gridTarget(_grids.size()), SDL_GetRenderTarget(_renderer)};
    if (pass.capture && SDL_SetRenderTarget(_renderer, pass.capture) == 0) {
        // Cleared to transparent, so parts of the capture that nothing covers leave the background
        // visible when the mesh is drawn.
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderClear(_renderer);
        // SDL keeps clipping per target, so it is set again after the switch. The capture has the
        // output's size, so the same pixel rectangle fits.
        applyClip();
    } else {
        pass.capture = nullptr;
    }
    // Pushed even when capturing failed, so that each endGrid still closes its own grid.
    _grids.push_back(pass);
}

void SdlRenderer::endGrid() {
    if (_grids.empty()) return;
    GridPass pass = _grids.back();
    _grids.pop_back();
    if (!pass.capture) return;
    // The mesh goes to the target in use before this grid, which may be an outer grid's capture;
    // the texture must no longer be the target when it is drawn from.
    SDL_SetRenderTarget(_renderer, pass.previousTarget);
    // Clips may have changed while the capture was the target, so the current top is applied to
    // this one.
    applyClip();
    drawGridMesh(pass);
}

void SdlRenderer::drawGridMesh(const GridPass& pass) {
    const Grid3D& g = *pass.grid;
    const float w = static_cast<float>(std::max(1, _outputW)), h = static_cast<float>(std::max(1, _outputH));
    auto vertex = [&](int i, int j) {
        // Where the undeformed vertex lies is where its content was captured, so that pixel over
        // the output's size is the texture coordinate: (400, 150) in 800x600 gives (0.5, 0.25).
        // The projected position says where to draw it.
        SDL_FPoint from = _map.toPixel(pass.nodeToScene.apply(g.originalVertex(i, j)));
        SDL_FPoint to = _map.toPixel(pass.nodeToScene.apply(g.projectedVertex(i, j)));
        return SDL_Vertex{to, {255, 255, 255, 255}, {from.x / w, from.y / h}};
    };
    _scratch.clear();
    for (int i = 0; i < g.columns(); ++i) {
        for (int j = 0; j < g.rows(); ++j) {
            // Neighbouring cells compute their shared corners from the same grid vertices, so the
            // deformed mesh has no gaps.
            SDL_Vertex bl = vertex(i, j), br = vertex(i + 1, j), tl = vertex(i, j + 1), tr = vertex(i + 1, j + 1);
            // Two triangles per cell: a grid of 10 by 8 gives 480 vertices.
            _scratch.insert(_scratch.end(), {bl, br, tl, tl, br, tr});
        }
    }
    submit(pass.capture, BlendMode::Alpha);
}

} // namespace yume
