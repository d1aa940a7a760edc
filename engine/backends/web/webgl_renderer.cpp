/*
 * Turns scene triangles into pixel vertices on the CPU and draws them with one shader program,
 * joining neighbours that share a texture and blend mode into one batch. init() must succeed
 * first; a frame then runs from beginFrame(), which reads viewport and scale from the Director, to
 * endFrame(). Clip and grid changes flush the batch, because scissor and framebuffer take effect
 * when a draw is issued. Textures come from a cache that endFrame() ages. A grid effect is drawn
 * into an off-screen capture, one per nesting depth, which endGrid() puts back as a bent mesh.
 */
#include "engine/backends/web/webgl_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/grid.h"

namespace yume {

namespace {

// Positions arrive in pixels with y running down, and are turned into clip space with y running
// up. In a target 600 high, y = 150 gives 1 - 150 / 600 * 2 = 0.5, a quarter of the way from the
// top.
const char* const kVertexShader = R"(#version 300 es
in vec2 aPosition;
in vec4 aColor;
in vec2 aTexCoord;
uniform vec2 uSize;
out vec4 vColor;
out vec2 vTexCoord;
void main() {
    gl_Position = vec4(aPosition.x / uSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uSize.y * 2.0, 0.0, 1.0);
    vColor = aColor;
    vTexCoord = aTexCoord;
})";

// The texture is always multiplied by the vertex colour; triangles without a texture sample the
// white pixel, which leaves just their colour.
const char* const kFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 colour;
void main() {
    colour = texture(uTexture, vTexCoord) * vColor;
})";

// Returns 0 after logging the compiler's message; init() takes 0 as failure.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[512] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        log("#### WebGL shader does not compile: %s", text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// rowPixels is the distance between row starts in pixels, 0 meaning tightly packed. Null pixels
// reserve storage without filling it, as captureFor() does. The new texture stays bound.
GLuint newTexture(int w, int h, const void* pixels, int rowPixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // There are no mipmaps, and the default minifying filter needs them: without this line the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The row length is global unpack state, so it is put back for uploads made elsewhere.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return t;
}

WebGlRenderer::ClipRect intersect(const WebGlRenderer::ClipRect& a, const WebGlRenderer::ClipRect& b);

} // namespace

// ---- uploads

GLuint GlTextureUploads::get(Texture& texture) {
    auto [it, added] = _entries.try_emplace(&texture);
    Entry& entry = it->second;
    if (added) {
        entry.texture = &texture;
        entry.pinned = texture.isAtlasPage();
    }
    entry.lastUsed = _frame;
    // A new entry is uploaded whatever its version says; a known one only when the texture's
    // version has moved on. The result may be 0, which drawTriangles() treats as a picture to
    // leave out.
    if (added || entry.version != texture.getVersion()) upload(entry);
    return entry.uploaded;
}

void GlTextureUploads::upload(Entry& entry) {
    if (entry.uploaded) glDeleteTextures(1, &entry.uploaded);
    entry.uploaded = 0;
    // The version is kept even on failure, so a picture that cannot be shown is reported once.
    entry.version = entry.texture->getVersion();
    PixelImage* pixels = entry.texture->getSurface();
    if (!pixels) return;
    // Errors left by earlier calls are drained, so that the check after the upload speaks for this
    // texture alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    // The pitch is in bytes and the row length in pixels, four bytes each: a pitch of 256 is 64
    // pixels.
    entry.uploaded = newTexture(pixels->w, pixels->h, pixels->pixels, pixels->pitch / 4);
    if (glGetError() != GL_NO_ERROR) {
        log("#### cannot upload texture %s (%dx%d)", entry.texture->getPath().c_str(), pixels->w, pixels->h);
        glDeleteTextures(1, &entry.uploaded);
        entry.uploaded = 0;
        return;
    }
    // Reached only after a successful upload, since the pixels may be let go once the card has its
    // copy.
    if (_releaseFilePixels) entry.texture->releasePixels();
}

void GlTextureUploads::endFrame() {
    // The counter moves before ages are compared, so an entry used in the frame just ended has age
    // 1. It is dropped when its age passes kIdleFrames, and a later get() uploads it anew; atlas
    // pages are pinned and stay until clear().
    ++_frame;
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.pinned || _frame - it->second.lastUsed <= kIdleFrames) {
            ++it;
            continue;
        }
        if (it->second.uploaded) glDeleteTextures(1, &it->second.uploaded);
        it = _entries.erase(it);
    }
}

void GlTextureUploads::clear() {
    for (auto& [key, entry] : _entries)
        if (entry.uploaded) glDeleteTextures(1, &entry.uploaded);
    _entries.clear();
}

// ---- renderer

namespace {
// {0, 0, 100, 100} and {80, 20, 50, 50} give {80, 20, 20, 50}. Rectangles that do not meet get a
// width or height of 0, never a negative one, which glScissor would reject.
WebGlRenderer::ClipRect intersect(const WebGlRenderer::ClipRect& a, const WebGlRenderer::ClipRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
} // namespace

// The zero checks let this run after an init() that stopped early.
WebGlRenderer::~WebGlRenderer() {
    destroyCaptures();
    _uploads.clear();
    if (_white) glDeleteTextures(1, &_white);
    if (_buffer) glDeleteBuffers(1, &_buffer);
    if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
    if (_program) glDeleteProgram(_program);
}

bool WebGlRenderer::init() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader), fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return false;
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    // Locations take effect at linking, so they are bound before it; the numbers must match the
    // attribute pointers set below.
    glBindAttribLocation(_program, 0, "aPosition");
    glBindAttribLocation(_program, 1, "aColor");
    glBindAttribLocation(_program, 2, "aTexCoord");
    glLinkProgram(_program);
    // The program keeps its attached shaders alive, so these only mark them for deletion along
    // with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        log("#### WebGL program does not link");
        return false;
    }
    // glUniform1i writes to the program in use, so this must come first. Sampler 0 is the unit
    // that drawBatch() activates.
    glUseProgram(_program);
    _sizeUniform = glGetUniformLocation(_program, "uSize");
    glUniform1i(glGetUniformLocation(_program, "uTexture"), 0);
    glGenVertexArrays(1, &_vertexArray);
    glBindVertexArray(_vertexArray);
    glGenBuffers(1, &_buffer);
    // Each attribute pointer remembers the buffer bound when it is set. That is why drawBatch()
    // can refill this same buffer every time without describing the layout again.
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    const auto stride = static_cast<GLsizei>(sizeof(PixelVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PixelVertex, x)));
    glEnableVertexAttribArray(1);
    // Colour bytes are normalised: 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(PixelVertex, r)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PixelVertex, u)));
    const uint32_t white = 0xFFFFFFFFu;
    _white = newTexture(1, 1, &white, 1);
    glEnable(GL_BLEND);
    return true;
}

// From scene points, y up, to target pixels, y down. With the viewport at (0, 60), scale 2, design
// height 320 and no target origin, (10, 20) becomes (20, 60 + 300 * 2) = (20, 660). A target
// origin of (100, 50) shifts that to (-80, 610).
Vec2 WebGlRenderer::toPixel(Vec2 p) const {
    return {_viewport.origin.x + p.x * _scaleX - _origin.x,
            _viewport.origin.y + (_designHeight - p.y) * _scaleY - _origin.y};
}

void WebGlRenderer::beginFrame(GLuint framebuffer, int width, int height, Vec2 targetOrigin) {
    const Director& d = Director::shared();
    _viewport = d.getViewportRect();
    _scaleX = d.getViewScaleX();
    _scaleY = d.getViewScaleY();
    _designHeight = d.getDesignResolutionSize().height;
    _origin = targetOrigin;
    _framebuffer = framebuffer;
    _width = width;
    _height = height;
    // Whatever a frame left open or undrawn is dropped here, not carried into this one.
    _grids.clear();
    _batch.clear();
    if (width != _captureW || height != _captureH) destroyCaptures(); // resized: captures must match
    _captureW = width;
    _captureH = height;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glUseProgram(_program);
    glBindVertexArray(_vertexArray);
    glUniform2f(_sizeUniform, static_cast<float>(width), static_cast<float>(height));
    // glClear obeys the scissor, so it is off until the whole target, bars included, is black.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const int x0 = static_cast<int>(std::lround(_viewport.getMinX() - _origin.x));
    const int y0 = static_cast<int>(std::lround(_viewport.getMinY() - _origin.y));
    const int x1 = static_cast<int>(std::lround(_viewport.getMaxX() - _origin.x));
    const int y1 = static_cast<int>(std::lround(_viewport.getMaxY() - _origin.y));
    // The bottom of the clip stack is the viewport cut to the target. Both edges are rounded and
    // the size taken from their difference, so neighbouring rectangles share an edge without a
    // gap.
    _clips.assign(1, intersect({x0, y0, x1 - x0, y1 - y0}, {0, 0, width, height}));
    glEnable(GL_SCISSOR_TEST);
    applyClip();
}

// Grids still open are finished innermost first, then the last batch is drawn. The cache is aged
// last, because that can delete textures.
void WebGlRenderer::endFrame() {
    while (!_grids.empty()) endGrid();
    flush();
    _uploads.endFrame();
}

void WebGlRenderer::setBlend(BlendMode blend) {
    if (blend == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void WebGlRenderer::drawBatch(GLuint texture, BlendMode blend, const PixelVertex* vertices, size_t count) {
    if (count == 0) return;
    setBlend(blend);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(PixelVertex)), vertices, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

void WebGlRenderer::flush() {
    drawBatch(_batchTexture, _batchBlend, _batch.data(), _batch.size());
    _batch.clear();
}

void WebGlRenderer::drawTriangles(const std::vector<Vertex>& vertices, Texture* texture, BlendMode blend) {
    // An incomplete last triangle is dropped: 8 vertices draw as 6.
    const size_t count = vertices.size() - vertices.size() % 3;
    if (count == 0 || _clips.empty()) return;
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    // The new vertices go into the batch before it is known whether they can be drawn or share its
    // texture; this index lets them be taken back or split off.
    const size_t first = _batch.size();
    for (size_t i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        const Vec2 p = toPixel(v.position);
        _batch.push_back({p.x, p.y, v.color.r, v.color.g, v.color.b, v.color.a, v.texCoord.x, v.texCoord.y});
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // Wholly outside the clip: nothing to draw, and its picture need not be decoded for it.
    const ClipRect& clip = _clips.back();
    const bool outside = maxX <= static_cast<float>(clip.x) || minX >= static_cast<float>(clip.x + clip.w) ||
                         maxY <= static_cast<float>(clip.y) || minY >= static_cast<float>(clip.y + clip.h);
    GLuint uploaded = _white;
    if (!outside && texture) uploaded = _uploads.get(*texture);
    if (outside || !uploaded) { // a picture that cannot be shown is left out, not drawn as a white box
        _batch.resize(first);
        return;
    }
    // flush() would draw the new vertices with the old texture as well, so only those before first
    // are drawn and removed. With 12 waiting and 6 new ones, 12 are drawn and 6 start the next
    // batch. When first is 0, the remembered texture and blend belong to no waiting vertices and
    // are ignored.
    if (first > 0 && (uploaded != _batchTexture || blend != _batchBlend)) {
        drawBatch(_batchTexture, _batchBlend, _batch.data(), first);
        _batch.erase(_batch.begin(), _batch.begin() + static_cast<std::ptrdiff_t>(first));
    }
    _batchTexture = uploaded;
    _batchBlend = blend;
}

void WebGlRenderer::applyClip() {
    if (_clips.empty()) return;
    const ClipRect& c = _clips.back();
    glScissor(c.x, _height - c.y - c.h, c.w, c.h); // the card counts rows from the bottom
}

void WebGlRenderer::pushClip(const Rect& r) {
    // Waiting triangles belong to the old clip and must be drawn before the scissor changes;
    // popClip() does the same.
    flush();
    const Vec2 a = toPixel({r.getMinX(), r.getMinY()}), b = toPixel({r.getMaxX(), r.getMaxY()});
    // toPixel() turns y over, so the rectangle's lower edge has the larger pixel y; min and max
    // put the corners back in order.
    const int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))), x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    const int y0 = static_cast<int>(std::lround(std::min(a.y, b.y))), y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    const ClipRect outer = _clips.empty() ? ClipRect{0, 0, _width, _height} : _clips.back();
    // Cutting to the outer clip means a nested one can only shrink the visible area.
    _clips.push_back(intersect(outer, {x0, y0, x1 - x0, y1 - y0}));
    applyClip();
}

void WebGlRenderer::popClip() {
    flush();
    // The viewport clip at the bottom stays: an unbalanced pop must not spill into the bars.
    if (_clips.size() > 1) _clips.pop_back();
    applyClip();
}

// Captures are made on first use, at the target's size, and kept for later frames until the size
// changes. Growing the list moves its elements, so the returned pointer holds only until the next
// call. Null means the grid's content is drawn flat.
WebGlRenderer::Capture* WebGlRenderer::captureFor(size_t depth) {
    if (_captures.size() <= depth) _captures.resize(depth + 1);
    Capture& c = _captures[depth];
    if (!c.framebuffer && _width > 0 && _height > 0) {
        c.texture = newTexture(_width, _height, nullptr, 0);
        glGenFramebuffers(1, &c.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.texture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log("#### grid effects drawn flat: no off-screen framebuffer");
            glDeleteFramebuffers(1, &c.framebuffer);
            glDeleteTextures(1, &c.texture);
            c = {};
        }
    }
    return c.framebuffer ? &c : nullptr;
}

void WebGlRenderer::destroyCaptures() {
    for (Capture& c : _captures) {
        if (c.framebuffer) glDeleteFramebuffers(1, &c.framebuffer);
        if (c.texture) glDeleteTextures(1, &c.texture);
    }
    _captures.clear();
}

// Content drawn from here to the matching endGrid() goes into the capture. The grid is kept by
// pointer and its vertices are read in endGrid(), so it must live until then.
void WebGlRenderer::beginGrid(const Grid3D& grid, const AffineTransform& nodeToScene) {
    flush();
    const GLuint previous = _grids.empty() ? _framebuffer : _captures[_grids.size() - 1].framebuffer;
    Capture* capture = captureFor(_grids.size());
    // Pushed even without a capture, so that every endGrid() still finds its own beginGrid().
    _grids.push_back({&grid, nodeToScene, previous, capture != nullptr});
    if (capture) {
        glBindFramebuffer(GL_FRAMEBUFFER, capture->framebuffer);
        // The capture may hold an earlier picture; with the scissor on, the parts outside the clip
        // would keep it.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
    } else {
        // The failed attempt bound and deleted its own framebuffer, so the earlier target has to
        // be bound again.
        glBindFramebuffer(GL_FRAMEBUFFER, previous);
    }
}

void WebGlRenderer::endGrid() {
    if (_grids.empty()) return;
    // The last triangles belong in the capture, so they are drawn before the framebuffer changes.
    flush();
    const GridPass pass = _grids.back();
    _grids.pop_back();
    glBindFramebuffer(GL_FRAMEBUFFER, pass.previous);
    if (!pass.captured) return;
    const Grid3D& g = *pass.grid;
    const float w = static_cast<float>(std::max(1, _width)), h = static_cast<float>(std::max(1, _height));
    // A mesh point takes its picture from where the grid point was and is drawn where the effect
    // has moved it. With an unmoved grid both are equal and the capture lands exactly where it was
    // drawn.
    auto vertex = [&](int i, int j) {
        const Vec2 from = toPixel(pass.nodeToScene.apply(g.originalVertex(i, j)));
        const Vec2 to = toPixel(pass.nodeToScene.apply(g.projectedVertex(i, j)));
        // The capture's rows run from the bottom.
        return PixelVertex{to.x, to.y, 255, 255, 255, 255, from.x / w, 1 - from.y / h};
    };
    std::vector<PixelVertex> mesh;
    for (int i = 0; i < g.columns(); ++i)
        for (int j = 0; j < g.rows(); ++j) {
            // Two triangles a cell, sharing the edge from bottom right to top left: a 4 by 3 grid
            // gives 12 cells and 72 vertices.
            const PixelVertex bl = vertex(i, j), br = vertex(i + 1, j), tl = vertex(i, j + 1), tr = vertex(i + 1, j + 1);
            mesh.insert(mesh.end(), {bl, br, tl, tl, br, tr});
        }
    // After the pop the stack's size is this grid's own depth again, the index beginGrid() used
    // for the capture. The mesh bypasses the batch, which the flush above left empty.
    drawBatch(_captures[_grids.size()].texture, BlendMode::Alpha, mesh.data(), mesh.size());
}

} // namespace yume
