#pragma once
// Draws nodes through WebGL 2: the page's canvas or an off-screen framebuffer. Scene points
// (y up) are mapped to the target's pixels (y down) by the show-all viewport, as on the
// desktop; triangles in a row with the same picture and blending go to the card in one draw.
#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/nodes/renderer.h"

namespace yume {

class Director;

// Pictures uploaded to the card, keyed by the engine texture: uploaded again when its pixels
// change, dropped once unused for a while (atlas pages are kept), each holding its texture.
class GlTextureUploads {
public:
    static constexpr unsigned kIdleFrames = 300;
    ~GlTextureUploads() { clear(); }
    // 0 when its pixels cannot be decoded or uploaded.
    GLuint get(Texture& texture);
    void setReleasesFilePixels(bool on) { _releaseFilePixels = on; }
    void endFrame();
    void clear();

private:
    struct Entry {
        Ptr<Texture> texture;
        GLuint uploaded = 0;
        unsigned version = 0;
        uint64_t lastUsed = 0;
        bool pinned = false;
    };
    void upload(Entry& entry);
    uint64_t _frame = 0;
    bool _releaseFilePixels = false;
    std::unordered_map<const Texture*, Entry> _entries;
};

class WebGlRenderer : public Renderer {
public:
    WebGlRenderer() = default;
    ~WebGlRenderer() override;
    WebGlRenderer(const WebGlRenderer&) = delete;
    WebGlRenderer& operator=(const WebGlRenderer&) = delete;
    // Compiles the shaders in the current context; false (with a log line) when it cannot.
    bool init();
    // Starts a frame on `framebuffer` (0: the canvas) of width x height pixels, whose top left
    // lies at `targetOrigin` of the director's frame: cleared to opaque black, drawing clipped to
    // the viewport.
    void beginFrame(GLuint framebuffer, int width, int height, Vec2 targetOrigin = {});
    // Closes grids left open, draws what is in hand and ages the uploads.
    void endFrame();

    void drawTriangles(const std::vector<Vertex>& vertices, Texture* texture, BlendMode blend) override;
    void pushClip(const Rect& sceneRect) override;
    void popClip() override;
    void beginGrid(const Grid3D& grid, const AffineTransform& nodeToScene) override;
    void endGrid() override;

    GlTextureUploads& uploads() { return _uploads; }

    // Target pixels, y down.
    struct ClipRect {
        int x, y, w, h;
    };

private:
    struct PixelVertex {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };
    struct Capture {
        GLuint framebuffer = 0, texture = 0;
    };
    struct GridPass {
        const Grid3D* grid;
        AffineTransform nodeToScene;
        GLuint previous;
        bool captured;
    };
    Vec2 toPixel(Vec2 scenePoint) const;
    void flush();
    void applyClip();
    void setBlend(BlendMode blend);
    Capture* captureFor(size_t depth);
    void destroyCaptures();
    void drawBatch(GLuint texture, BlendMode blend, const PixelVertex* vertices, size_t count);

    GLuint _program = 0, _vertexArray = 0, _buffer = 0, _white = 0;
    GLint _sizeUniform = -1;
    GlTextureUploads _uploads;
    // The mapping of the frame in hand.
    Rect _viewport;
    float _scaleX = 1, _scaleY = 1, _designHeight = 0;
    Vec2 _origin;
    GLuint _framebuffer = 0;
    int _width = 0, _height = 0;
    std::vector<ClipRect> _clips; // the viewport at the bottom
    std::vector<GridPass> _grids;
    std::vector<Capture> _captures; // one per nesting depth, the target's size
    int _captureW = 0, _captureH = 0;
    // The batch in hand.
    std::vector<PixelVertex> _batch;
    GLuint _batchTexture = 0;
    BlendMode _batchBlend = BlendMode::Alpha;
};

} // namespace yume
