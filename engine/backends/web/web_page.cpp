#include "engine/backends/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/core/log.h"
#include "engine/nodes/director.h"

namespace yume {

namespace {

WebPage* currentPage = nullptr;
constexpr int kFinger = 0;

EM_JS(int, web_canvas_width, (), { return Module.canvas ? Module.canvas.width : 0; });
EM_JS(int, web_canvas_height, (), { return Module.canvas ? Module.canvas.height : 0; });

// The whole writable directory into IndexedDB in one transaction; the page answers when it is
// there.
EM_JS(void, web_store_directory, (), {
    FS.syncfs(false, (error) => {
        if (error) console.log("yumegatari: #### cannot store the writable directory in IndexedDB: " + error);
        _yume_storage_stored(error ? 0 : 1);
    });
});

void frameCallback(void* page) { static_cast<WebPage*>(page)->frame(); }

} // namespace

std::unique_ptr<WebPage> WebPage::create() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.antialias = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.premultipliedAlpha = false;
    // The last frame stays on the canvas while the game waits for IndexedDB, and can be read
    // back for a screenshot.
    attributes.preserveDrawingBuffer = true;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) {
        log("#### this browser gives no WebGL 2; the game cannot be drawn");
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<WebPage> page(new WebPage());
    page->_context = static_cast<int>(context);
    page->_renderer = std::make_unique<WebGlRenderer>();
    if (!page->_renderer->init()) return nullptr;
    page->_renderer->uploads().setReleasesFilePixels(true);
    // No threads in the browser: a picture is decoded when first drawn.
    page->_loader = std::make_unique<TextureLoader>(0);
    currentPage = page.get();
    return page;
}

WebPage::~WebPage() {
    emscripten_cancel_main_loop();
    Director& d = Director::shared();
    if (_renderer && d.getRenderer() == _renderer.get()) d.setRenderer(nullptr);
    _loader.reset();
    _renderer.reset();
    if (currentPage == this) currentPage = nullptr;
}

WebPage* WebPage::current() { return currentPage; }

Size WebPage::getOutputSize() const {
    return {static_cast<float>(web_canvas_width()), static_cast<float>(web_canvas_height())};
}

void WebPage::run(std::function<void()> firstFrame) {
    _firstFrame = std::move(firstFrame);
    Director::shared().setRenderer(_renderer.get());
    _frameSize = getOutputSize();
    Director::shared().setFrameSize(_frameSize);
    _lastFrame = emscripten_get_now();
    emscripten_set_main_loop_arg(frameCallback, this, 0, false);
}

void WebPage::frame() {
    const double now = emscripten_get_now();
    const double dt = (now - _lastFrame) / 1000.0;
    _lastFrame = now;
    if (_storageDirty && !_storing) {
        _storageDirty = false;
        _storing = true;
        web_store_directory();
    }
    // Nothing goes on until the directory is stored; the time waited is not game time.
    if (_storing) return;
    Director& d = Director::shared();
    if (d.isEnded()) {
        emscripten_cancel_main_loop();
        return;
    }
    if (!d.isAnimating()) return; // hidden: the time away is not game time either
    const Size size = getOutputSize();
    if (size.width != _frameSize.width || size.height != _frameSize.height) {
        _frameSize = size;
        d.setFrameSize(size);
    }
    _loader->collect();
    _renderer->beginFrame(0, static_cast<int>(size.width), static_cast<int>(size.height));
    d.mainLoop(static_cast<float>(dt));
    _renderer->endFrame();
    if (_firstFrame) {
        auto once = std::move(_firstFrame);
        _firstFrame = nullptr;
        once();
    }
}

Vec2 WebPage::toScene(float x, float y) const { return Director::shared().convertToGL({x, y}); }

void WebPage::pointer(int phase, float x, float y) {
    Director& d = Director::shared();
    switch (phase) {
    case 0:
        // A release lost outside the page would leave the finger down for good: finish it first.
        if (_pressed) d.queueTouchEnded(kFinger, _last);
        _pressed = true;
        _last = toScene(x, y);
        d.queueTouchBegan(kFinger, _last);
        return;
    case 1:
        if (!_pressed) return;
        _last = toScene(x, y);
        d.queueTouchMoved(kFinger, _last);
        return;
    default:
        if (!_pressed) return;
        _pressed = false;
        if (phase == 2) _last = toScene(x, y);
        d.queueTouchEnded(kFinger, _last);
        return;
    }
}

void WebPage::wheel(float x, float y, float notches) {
    if (notches != 0) Director::shared().queueWheel(toScene(x, y), notches);
}

void WebPage::backKey() { Director::shared().queueKey(KeypadDispatcher::Key::Back); }

void WebPage::setHidden(bool hidden) {
    if (hidden == _hidden) return;
    _hidden = hidden;
    log(hidden ? "page hidden: entering the background" : "page shown: entering the foreground");
    const auto& handler = hidden ? _lifecycle.enterBackground : _lifecycle.enterForeground;
    if (handler) handler();
    _lastFrame = emscripten_get_now();
}

void WebPage::storageStored(bool) {
    // A failed store was logged by the page; the game goes on with what it has in memory, as it
    // does on the desktop after a failed write, and the next durable write tries again.
    _storing = false;
}

} // namespace yume

using yume::WebPage;

extern "C" {
EMSCRIPTEN_KEEPALIVE void yume_pointer(int phase, float x, float y) {
    if (WebPage* p = WebPage::current()) p->pointer(phase, x, y);
}
EMSCRIPTEN_KEEPALIVE void yume_wheel(float x, float y, float notches) {
    if (WebPage* p = WebPage::current()) p->wheel(x, y, notches);
}
EMSCRIPTEN_KEEPALIVE void yume_back_key() {
    if (WebPage* p = WebPage::current()) p->backKey();
}
EMSCRIPTEN_KEEPALIVE void yume_hidden(int hidden) {
    if (WebPage* p = WebPage::current()) p->setHidden(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void yume_storage_stored(int ok) {
    if (WebPage* p = WebPage::current()) p->storageStored(ok != 0);
}
}
