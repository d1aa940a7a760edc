#pragma once
// Draws nodes through an SDL renderer: a window's or a software one on a surface (the
// off-screen render target). Scene points (y up) are mapped to the target's pixels (y down) by
// the show-all viewport; whatever falls outside the viewport stays in the black bars.
#include <SDL.h>

#include <vector>

#include "engine/backends/sdl/texture_uploads.h"
#include "engine/nodes/renderer.h"

namespace yume {

class Director;

// Scene point to target pixel.
struct ScenePixelMap {
    Rect viewport;        // where the design area lands, in target pixels (y down)
    float scaleX = 1, scaleY = 1;  // pixels per point
    float designHeight = 0;

    SDL_FPoint toPixel(Vec2 scenePoint) const {
        return {viewport.origin.x + scenePoint.x * scaleX,
                viewport.origin.y + (designHeight - scenePoint.y) * scaleY};
    }
    // The director's mapping for its frame, with the target's top-left corner at `targetOrigin`
    // of the frame (pixels).
    static ScenePixelMap fromDirector(const Director& director, Vec2 targetOrigin = {});
};

class SdlRenderer : public Renderer {
public:
    // `renderer` is borrowed and must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer, unsigned maxIdleTextureFrames = TextureUploads::kDefaultIdleFrames);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Starts a frame: clears the whole target to `clear` and clips drawing to the viewport.
    void beginFrame(const ScenePixelMap& map, Color4B clear = {0, 0, 0, 255});
    // Closes grids left open and ages the texture uploads. Presenting is the owner's business.
    void endFrame();

    void drawTriangles(const std::vector<Vertex>& vertices, Texture* texture, BlendMode blend) override;
    void pushClip(const Rect& sceneRect) override;
    void popClip() override;
    void beginGrid(const Grid3D& grid, const AffineTransform& nodeToScene) override;
    void endGrid() override;

    // After the device lost its textures: everything is uploaded afresh when next drawn.
    void discardTextures();

    SDL_Renderer* sdl() const { return _renderer; }
    const TextureUploads& uploads() const { return _uploads; }
    TextureUploads& uploads() { return _uploads; }
    const ScenePixelMap& map() const { return _map; }

private:
    struct GridPass {
        const Grid3D* grid;
        AffineTransform nodeToScene;
        SDL_Texture* capture; // null when capturing failed: the content was drawn directly
        SDL_Texture* previousTarget;
    };
    SDL_Rect sceneRectToPixels(const Rect& sceneRect) const;
    void applyClip();
    SDL_Texture* gridTarget(size_t depth);
    void destroyGridTargets();
    void drawGridMesh(const GridPass& pass);
    void submit(SDL_Texture* texture, BlendMode blend);
    // Draws the six vertices in hand as one rectangle when they are one (see the definition);
    // false when they are not, and nothing is drawn.
    bool submitAsRect(SDL_Texture* texture, Size texturePixels, BlendMode blend);

    SDL_Renderer* _renderer;
    TextureUploads _uploads;
    ScenePixelMap _map;
    int _outputW = 0, _outputH = 0;
    std::vector<SDL_Rect> _clips; // the viewport at the bottom
    std::vector<GridPass> _grids;
    std::vector<SDL_Texture*> _gridTargets; // one per nesting depth, the output's size
    std::vector<SDL_Vertex> _scratch;
    bool _reportedGridFailure = false;
};

} // namespace yume
