// The off-screen picture in the browser: an off-screen WebGL framebuffer drawn by a renderer of
// its own, read back into RGBA pixels when it ends and written as a JPEG by stb_image_write.
#include <GLES3/gl3.h>

#include <cstring>
#include <vector>

#include "engine/backends/web/webgl_renderer.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/node.h"
#include "engine/nodes/render_texture.h"
#include "engine/services/files.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace yume {

// Starts with zero names, so the destructor can run on a target that create() gave up on halfway.
// The framebuffer and colour texture go in the destructor body; the renderer, a member, is
// destroyed after it.
struct RenderTexture::Target {
    GLuint framebuffer = 0, colour = 0;
    WebGlRenderer renderer;
    ~Target() {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (colour) glDeleteTextures(1, &colour);
    }
};

Ptr<RenderTexture> RenderTexture::create(int widthPx, int heightPx) {
    if (!sizeAllowed(widthPx, heightPx)) {
        log("#### render target size %dx%d refused", widthPx, heightPx);
        return nullptr;
    }
    // From here every failure just returns null: dropping rt runs the destructor, which deletes
    // whatever GL objects exist and accepts a null surface.
    Ptr<RenderTexture> rt(new RenderTexture());
    rt->_target = std::make_unique<Target>();
    Target& t = *rt->_target;
    rt->_surface = createPixelImage(widthPx, heightPx);
    glGenTextures(1, &t.colour);
    glBindTexture(GL_TEXTURE_2D, t.colour);
    // Null pixels only reserve storage; beginFrame() clears it before anything is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, widthPx, heightPx, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!rt->_surface || !complete || !t.renderer.init()) {
        log("#### cannot make a %dx%d render target", widthPx, heightPx);
        return nullptr;
    }
    return rt;
}

RenderTexture::~RenderTexture() {
    _target.reset();
    freePixelImage(_surface);
}

int RenderTexture::getPixelWidth() const { return _surface->w; }
int RenderTexture::getPixelHeight() const { return _surface->h; }

void RenderTexture::begin() {
    const Size frame = Director::shared().getFrameSize();
    // The target covers the middle of the window's frame. With a 1000x600 frame and a 400x300
    // target the origin is (300, 150), so the frame's centre (500, 300) lands on (200, 150), the
    // centre of the picture.
    const Vec2 origin{(frame.width - static_cast<float>(_surface->w)) / 2,
                      (frame.height - static_cast<float>(_surface->h)) / 2};
    _target->renderer.beginFrame(_target->framebuffer, _surface->w, _surface->h, origin);
    _drawing = true;
}

Renderer& RenderTexture::getRenderer() { return _target->renderer; }

void RenderTexture::visit(Node& node) {
    if (!_drawing) {
        log("#### render target: visit outside begin/end");
        return;
    }
    // Starting from the parent's world transform puts the node where it stands in the scene.
    // Opacity and colour start at 255 and white, so nothing is inherited from its ancestors.
    Node* parent = node.getParent();
    node.visit(_target->renderer, parent ? parent->getNodeToWorldTransform() : AffineTransform::identity(), 255,
               Color3B::white());
}

// The surface receives the drawing only here: saveToFile() called before end() would write the
// earlier pixels. A second end() does nothing.
void RenderTexture::end() {
    if (!_drawing) return;
    // Draws the last batch, which must reach the framebuffer before it is read back.
    _target->renderer.endFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, _target->framebuffer);
    const int w = _surface->w, h = _surface->h;
    // Tightly packed rows: four bytes a pixel keeps every row a multiple of 4, so the default pack
    // alignment adds no padding.
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The card's rows run from the bottom.
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(_surface->pixels) + static_cast<size_t>(y) * _surface->pitch,
                    rows.data() + static_cast<size_t>(h - 1 - y) * w * 4, static_cast<size_t>(w) * 4);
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
    std::string jpeg;
    // stb_image_write hands over the JPEG in pieces. They are gathered in memory first, so an
    // encoding that fails never touches the file.
    auto append = [](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), static_cast<size_t>(size)); };
    // The encoder takes no row stride, so it relies on the surface's pitch being exactly w * 4, as
    // createPixelImage() makes it. The alpha channel is ignored.
    if (!stbi_write_jpg_to_func(append, &jpeg, _surface->w, _surface->h, 4, _surface->pixels, quality)) return false;
    return writeFileAtomically(dir + fileName, jpeg);
}

} // namespace yume
