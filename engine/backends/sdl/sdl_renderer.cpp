/*
 * Converts scene triangles to pixel vertices and sends them to SDL between beginFrame and
 * endFrame. A stack of clips, each inside the one below, bounds the drawing. A grid redirects
 * drawing into an off-screen texture, and closing it draws that texture back as a bent mesh. Plain
 * triangles and meshes both fill the scratch vertices, which submit then draws, so the scratch
 * must be complete before submit is called.
 */
#include "engine/backends/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/grid.h"

namespace yume {

namespace {

// Rectangles that do not meet give a zero size, not a negative one: spans 0..10 and 20..25 yield
// x0 = 20, x1 = 10 and width 0.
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
    // A viewport at x = 100 in the frame lies at x = 70 in a target whose origin is 30.
    m.viewport.origin -= targetOrigin;
    m.scaleX = director.getViewScaleX();
    m.scaleY = director.getViewScaleY();
    m.designHeight = director.getDesignResolutionSize().height;
    return m;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, unsigned maxIdleTextureFrames)
    : _renderer(renderer), _uploads(renderer, maxIdleTextureFrames) {}

SdlRenderer::~SdlRenderer() { destroyGridTargets(); }

void SdlRenderer::destroyGridTargets() {
    // Taken by reference so that each slot is nulled; gridTarget then creates a new texture on
    // next use.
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
    // Passes still open from a frame that was not ended hold grid pointers that may no longer be
    // valid.
    _grids.clear();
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
    // The edges are rounded, not the width: 10.4 to 15.7 becomes 10 to 16, so areas sharing an
    // edge still meet exactly.
    int x0 = static_cast<int>(std::lround(vp.getMinX())), y0 = static_cast<int>(std::lround(vp.getMinY()));
    int x1 = static_cast<int>(std::lround(vp.getMaxX())), y1 = static_cast<int>(std::lround(vp.getMaxY()));
    _clips.assign(1, intersect({x0, y0, x1 - x0, y1 - y0}, {0, 0, w, h}));
    applyClip();
}

void SdlRenderer::endFrame() {
    while (!_grids.empty()) endGrid();
    _uploads.endFrame();
}

// Draws what is in the scratch vertices. SDL takes the blend mode from the texture when there is
// one and from the renderer otherwise, so it is set on whichever applies.
void SdlRenderer::submit(SDL_Texture* texture, BlendMode blend) {
    if (texture)
        SDL_SetTextureBlendMode(texture, sdlBlend(blend));
    else
        SDL_SetRenderDrawBlendMode(_renderer, sdlBlend(blend));
    // With no index list, each three consecutive vertices make a triangle.
    if (SDL_RenderGeometry(_renderer, texture, _scratch.data(), static_cast<int>(_scratch.size()), nullptr, 0) != 0)
        log("#### cannot draw triangles: %s", SDL_GetError());
}

void SdlRenderer::drawTriangles(const std::vector<Vertex>& vertices, Texture* texture, BlendMode blend) {
    // An incomplete last triangle is dropped: 8 vertices draw as 6.
    const size_t count = vertices.size() - vertices.size() % 3;
    if (count == 0) return;
    _scratch.resize(count);
    // Starting from the infinities lets the first vertex set all four bounds.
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
        if (maxX <= static_cast<float>(clip.x) || minX >= static_cast<float>(clip.x + clip.w) ||
            maxY <= static_cast<float>(clip.y) || minY >= static_cast<float>(clip.y + clip.h))
            return;
    }
    // Stays null for triangles without a texture, which are drawn in their vertex colours alone.
    SDL_Texture* uploaded = nullptr;
    if (texture) {
        uploaded = _uploads.get(*texture);
        if (!uploaded) return; // a picture that cannot be shown is left out, not drawn as a white box
    }
    submit(uploaded, blend);
}

SDL_Rect SdlRenderer::sceneRectToPixels(const Rect& r) const {
    // The y axis turns over here, so the scene's lower edge gives the larger pixel y. With a
    // design height of 100, scale 1 and no offset, y 20..50 maps to 80 and 50; min and max put
    // them back in order.
    SDL_FPoint a = _map.toPixel({r.getMinX(), r.getMinY()}), b = _map.toPixel({r.getMaxX(), r.getMaxY()});
    int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))), x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    int y0 = static_cast<int>(std::lround(std::min(a.y, b.y))), y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    return {x0, y0, x1 - x0, y1 - y0};
}

void SdlRenderer::applyClip() {
    if (!_clips.empty()) SDL_RenderSetClipRect(_renderer, &_clips.back());
}

void SdlRenderer::pushClip(const Rect& sceneRect) {
    SDL_Rect outer = _clips.empty() ? SDL_Rect{0, 0, _outputW, _outputH} : _clips.back();
    // Cutting to the outer clip means a nested clip can only shrink the area.
    _clips.push_back(intersect(outer, sceneRectToPixels(sceneRect)));
    applyClip();
}

void SdlRenderer::popClip() {
    // The viewport clip at the bottom stays: an unbalanced pop must not let drawing spill into
    // the bars.
    if (_clips.size() > 1) _clips.pop_back();
    applyClip();
}

// The depth is the number of grids already open, so nested grids never share a texture. Returns
// null when the output is empty or creation fails; a failure is tried again on the next call but
// logged once.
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
    // The current target is read before the switch below, so that endGrid can return to it: the
    // enclosing grid's capture or the frame's own target. The grid is kept by pointer and must
    // live until endGrid.
    GridPass pass{&grid, nodeToScene, gridTarget(_grids.size()), SDL_GetRenderTarget(_renderer)};
    if (pass.capture && SDL_SetRenderTarget(_renderer, pass.capture) == 0) {
        // Cleared to transparent, so places the content leaves empty do not cover what is behind
        // the mesh.
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderClear(_renderer);
        // SDL does not carry the clip over to a texture target, so it is set again after the
        // switch.
        applyClip();
    } else {
        pass.capture = nullptr;
    }
    // Pushed even without a capture, so each endGrid still closes its own beginGrid.
    _grids.push_back(pass);
}

void SdlRenderer::endGrid() {
    if (_grids.empty()) return;
    GridPass pass = _grids.back();
    _grids.pop_back();
    if (!pass.capture) return;
    SDL_SetRenderTarget(_renderer, pass.previousTarget);
    applyClip();
    drawGridMesh(pass);
}

// Each mesh corner is drawn at its projected position but samples the capture at its original one.
// The capture has the output's size, so pixel positions divided by that size are texture
// coordinates: in an 800x600 output, an original corner at (200, 150) samples (0.25, 0.25)
// wherever it has moved.
void SdlRenderer::drawGridMesh(const GridPass& pass) {
    const Grid3D& g = *pass.grid;
    const float w = static_cast<float>(std::max(1, _outputW)), h = static_cast<float>(std::max(1, _outputH));
    auto vertex = [&](int i, int j) {
        SDL_FPoint from = _map.toPixel(pass.nodeToScene.apply(g.originalVertex(i, j)));
        SDL_FPoint to = _map.toPixel(pass.nodeToScene.apply(g.projectedVertex(i, j)));
        return SDL_Vertex{to, {255, 255, 255, 255}, {from.x / w, from.y / h}};
    };
    _scratch.clear();
    for (int i = 0; i < g.columns(); ++i) {
        for (int j = 0; j < g.rows(); ++j) {
            SDL_Vertex bl = vertex(i, j), br = vertex(i + 1, j), tl = vertex(i, j + 1), tr = vertex(i + 1, j + 1);
            // Two triangles per cell, sharing the diagonal from bottom right to top left; a 3 by 2
            // grid gives 36 vertices.
            _scratch.insert(_scratch.end(), {bl, br, tl, tl, br, tr});
        }
    }
    submit(pass.capture, BlendMode::Alpha);
}

} // namespace yume
