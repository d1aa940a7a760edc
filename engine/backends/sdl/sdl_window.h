#pragma once
// The desktop window: a resizable SDL window whose renderer draws the director's scene with the
// show-all letterbox, feeds mouse and keys to the director as touches and keys, and runs the
// frame loop at the director's frame interval.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/texture_loader.h"
#include "engine/backends/sdl/frame_pacer.h"
#include "engine/backends/sdl/sdl_input.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/core/geometry.h"

namespace yume {

class SdlWindow {
public:
    struct Options {
        std::string title = "Yumegatari";
        int width = 450, height = 800; // window size before any high-DPI scaling
    };
    // What the application does when the window is hidden or shown again.
    struct Lifecycle {
        std::function<void()> enterBackground;
        std::function<void()> enterForeground;
    };
    struct RunOptions {
        double quitAfterSeconds = 0;  // 0: run until closed or Director::end()
        std::string finalScreenshot;  // a PNG of the last frame, written just before returning
        std::string screenshotDirectory; // where F12 puts its pictures
        std::function<void()> firstFramePresented; // called once, after the first frame is shown
    };

    // Null (with a log line) when there is no display or the window cannot be made.
    static std::unique_ptr<SdlWindow> create(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The drawable size in pixels (larger than the window size on high-DPI screens).
    Size getOutputSize() const;
    Size getWindowSize() const;
    void setLifecycle(Lifecycle lifecycle) { _lifecycle = std::move(lifecycle); }

    // Runs frames until the window is closed, the director ends, or the time is up. Returns
    // false when a requested final screenshot could not be written.
    bool run(const RunOptions& options);

    // Draws the running scene once more and writes it as a PNG (no game time passes).
    bool saveScreenshot(const std::string& path);

private:
    SdlWindow() = default;
    void handle(const SDL_Event& event, const RunOptions& options);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void setInBackground(bool background);
    void updateFrameSize();
    void drawFrame(float dt, bool advance);
    std::string nextScreenshotPath(const std::string& directory) const;

    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    // Decodes the pictures of the sprites made while the window lives, ahead of their first
    // draw: a screen's first frame waits only for what it draws, and its decoded pixels are let
    // go once uploaded.
    std::unique_ptr<TextureLoader> _loader;
    SdlInput _input;
    Lifecycle _lifecycle;
    bool _inBackground = false;
    bool _visibilityChanged = false;
    bool _quit = false;
};

} // namespace yume
