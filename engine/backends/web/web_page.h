#pragma once
// The page: the canvas drawn through WebGL 2 with the show-all letterbox at the device's pixel
// ratio, the first pointer as the finger, the wheel, Escape and Backspace as the back key, a
// hidden page as a minimised window, and the frame loop on the browser's animation frames.
//
// The writable directory is kept in IndexedDB: after every durable write the page stores the
// directory there, and the game does not go on (no frame advances) until IndexedDB has it, so
// what depends on a write never runs ahead of it.
#include <functional>
#include <memory>

#include "engine/assets/texture_loader.h"
#include "engine/backends/web/webgl_renderer.h"
#include "engine/core/geometry.h"

namespace yume {

class WebPage {
public:
    struct Lifecycle {
        std::function<void()> enterBackground;
        std::function<void()> enterForeground;
    };
    // Null (with a log line) when the browser gives no WebGL 2.
    static std::unique_ptr<WebPage> create();
    ~WebPage();

    static WebPage* current();
    // The canvas in device pixels.
    Size getOutputSize() const;
    void setLifecycle(Lifecycle lifecycle) { _lifecycle = std::move(lifecycle); }
    // Starts the frame loop; returns at once (the browser calls back every frame).
    // `firstFrame` is called once the first frame is drawn.
    void run(std::function<void()> firstFrame);

    // From the page's script.
    void pointer(int phase, float x, float y); // 0 down, 1 move, 2 up, 3 cancel; canvas pixels
    void wheel(float x, float y, float notches);
    void backKey();
    void setHidden(bool hidden);
    // A durable write is complete: the directory goes to IndexedDB before the next frame.
    void storageChanged() { _storageDirty = true; }
    void storageStored(bool ok);
    // One animation frame.
    void frame();

private:
    WebPage() = default;
    Vec2 toScene(float x, float y) const;

    int _context = 0;
    std::unique_ptr<WebGlRenderer> _renderer;
    std::unique_ptr<TextureLoader> _loader;
    Lifecycle _lifecycle;
    std::function<void()> _firstFrame;
    Size _frameSize;
    double _lastFrame = 0;
    bool _pressed = false;
    Vec2 _last;
    bool _hidden = false;
    bool _storageDirty = false;
    bool _storing = false;
};

} // namespace yume
