/*
 * Draws nodes into a surface in memory through SDL's software renderer, and can save the result as
 * a JPEG. The order is begin(), any number of visit() calls, then end(); _drawing records whether
 * a drawing is open. The surface holds the pixels, and Target holds the two renderers that write
 * to it.
 */
#include "engine/nodes/render_texture.h"

#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/backends/sdl/surface_files.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/node.h"
#include "engine/services/files.h"

namespace yume {

struct RenderTexture::Target {
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    ~Target() {
        renderer.reset(); // its textures belong to the software renderer
        if (sdl) SDL_DestroyRenderer(sdl);
    }
};

Ptr<RenderTexture> RenderTexture::create(int widthPx, int heightPx) {
    if (!sizeAllowed(widthPx, heightPx)) {
        log("#### render target size %dx%d refused", widthPx, heightPx);
        return nullptr;
    }
    Ptr<RenderTexture> rt(new RenderTexture());
    rt->_target = std::make_unique<Target>();
    rt->_surface = SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, SDL_PIXELFORMAT_ARGB8888);
    if (rt->_surface) rt->_target->sdl = SDL_CreateSoftwareRenderer(rt->_surface);
    // Covers both failures, since without a surface no renderer is attempted. Dropping rt then
    // frees whatever was made.
    if (!rt->_target->sdl) {
        log("#### cannot make a %dx%d render target: %s", widthPx, heightPx, SDL_GetError());
        return nullptr;
    }
    rt->_target->renderer = std::make_unique<SdlRenderer>(rt->_target->sdl);
    return rt;
}

RenderTexture::~RenderTexture() {
    // The software renderer draws into the surface, so it has to go first.
    _target.reset();
    if (_surface) SDL_FreeSurface(_surface);
}

int RenderTexture::getPixelWidth() const { return _surface->w; }
int RenderTexture::getPixelHeight() const { return _surface->h; }

void RenderTexture::begin() {
    const Director& d = Director::shared();
    const Size frame = d.getFrameSize();
    // Centres the target on the frame: a 320x320 target in a 640x1136 frame starts at (160, 408).
    // A target larger than the frame gets a negative origin.
    const Vec2 origin{(frame.width - static_cast<float>(_surface->w)) / 2,
                      (frame.height - static_cast<float>(_surface->h)) / 2};
    _target->renderer->beginFrame(ScenePixelMap::fromDirector(d, origin));
    _drawing = true;
}

Renderer& RenderTexture::getRenderer() { return *_target->renderer; }

void RenderTexture::visit(Node& node) {
    if (!_drawing) {
        log("#### render target: visit outside begin/end");
        return;
    }
    Node* parent = node.getParent();
    // Starting from the parent's world transform puts the node where it stands in the scene;
    // opacity and colour start at 255 and white, whatever its ancestors have.
    node.visit(*_target->renderer, parent ? parent->getNodeToWorldTransform() : AffineTransform::identity(), 255,
               Color3B::white());
}

void RenderTexture::end() {
    if (!_drawing) return;
    _target->renderer->endFrame();
    // SDL batches drawing commands, so the surface is up to date only after a flush.
    SDL_RenderFlush(_target->sdl);
    _drawing = false;
}

bool RenderTexture::saveToFile(const std::string& fileName, int quality) const {
    if (!isPlainFileName(fileName)) {
        log("#### render target: refused to save under \"%s\"", fileName.c_str());
        return false;
    }
    const std::string& dir = FileUtils::shared().getWritablePath();
    if (dir.empty()) {
        log("#### render target: no writable directory");
        return false;
    }
    SDL_RenderFlush(_target->sdl);
    // The format is JPEG whatever extension the name has, and the directory is joined as it is, so
    // it must end with a separator.
    return saveSurface(_surface, dir + fileName, ImageFormat::Jpeg, quality);
}

} // namespace yume
