#include "engine/backends/sdl/sdl_window.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/backends/sdl/surface_files.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"

namespace yume {

namespace {

double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Whether this machine has a graphics device at all. Without one (a virtual display on a server)
// OpenGL is itself drawn in software, and starting it costs a tenth of a second and some seventy
// megabytes before the first frame, only to draw what SDL's own software renderer draws.
bool hasGraphicsDevice() {
#ifdef __linux__
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

SDL_Renderer* makeRenderer(SDL_Window* window) {
    // When we draw in software, the window's own pixels go to the screen as they are. Left to
    // itself SDL would start an OpenGL context only to copy them into a texture each frame, which
    // costs a quarter of a second and tens of megabytes at start-up for nothing (an environment
    // setting of the same name still wins, as SDL_RENDER_DRIVER does for the renderer).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!hasGraphicsDevice()) return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Renderer* r = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (r) return r;
    log("#### no accelerated renderer (%s); drawing in software", SDL_GetError());
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::create(const Options& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("#### no display: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->_window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->_window) {
        log("#### cannot open a window: %s", SDL_GetError());
        return nullptr; // the destructor releases the video subsystem
    }
    w->_sdl = makeRenderer(w->_window);
    if (!w->_sdl) {
        log("#### cannot draw in the window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->_sdl, &info) == 0) log("window renderer: %s", info.name);
    w->_renderer = std::make_unique<SdlRenderer>(w->_sdl);
    w->_renderer->uploads().setReleasesFilePixels(true);
    // A few at a time: a screen wants only a handful of pages, and every picture decoded but not
    // yet uploaded is memory held twice.
    constexpr unsigned kLoaderThreads = 4;
    w->_loader = std::make_unique<TextureLoader>(kLoaderThreads);
    return w;
}

SdlWindow::~SdlWindow() {
    _loader.reset(); // the loader threads stop before the pictures they work on can go
    Director& d = Director::shared();
    if (_renderer && d.getRenderer() == _renderer.get()) d.setRenderer(nullptr);
    _renderer.reset();
    if (_sdl) SDL_DestroyRenderer(_sdl);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Size SdlWindow::getOutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Size SdlWindow::getWindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::updateFrameSize() { Director::shared().setFrameSize(getOutputSize()); }

bool SdlWindow::run(const RunOptions& o) {
    Director& d = Director::shared();
    d.setRenderer(_renderer.get());
    updateFrameSize();
    FramePacer pacer(d.getAnimationInterval());
    const double start = secondsNow();
    _quit = false;
    bool presented = false;
    while (!_quit && !d.isEnded()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e, o);
        if (_visibilityChanged) {
            // Judged once per batch from the window's state, so a hide and show that arrive
            // together (as when the window first maps) do not stop and restart the game.
            _visibilityChanged = false;
            setInBackground((SDL_GetWindowFlags(_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0);
        }
        if (_quit || d.isEnded()) break;
        if (o.quitAfterSeconds > 0 && secondsNow() - start >= o.quitAfterSeconds) break;
        if (!d.isAnimating()) {
            // In the background: sleep until something happens; the time away is not game time.
            pacer.restart();
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        pacer.setInterval(d.getAnimationInterval());
        drawFrame(static_cast<float>(pacer.nextStep(secondsNow())), true);
        SDL_RenderPresent(_sdl);
        if (!presented) {
            presented = true;
            if (o.firstFramePresented) o.firstFramePresented();
        }
        // Vsync normally paces the loop; without it (no compositor, a virtual display) wait here,
        // answering the network meanwhile.
        const double wait = pacer.waitBeforeNext(secondsNow());
        if (wait > 0)
            d.waitForNextFrame(std::chrono::steady_clock::now() +
                               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(wait)));
    }
    bool ok = o.finalScreenshot.empty() || saveScreenshot(o.finalScreenshot);
    d.setRenderer(nullptr);
    return ok;
}

void SdlWindow::drawFrame(float dt, bool advance) {
    _loader->collect();
    Director& d = Director::shared();
    _renderer->beginFrame(ScenePixelMap::fromDirector(d));
    if (advance)
        d.mainLoop(dt);
    else
        d.drawScene(*_renderer);
    _renderer->endFrame();
}

bool SdlWindow::saveScreenshot(const std::string& path) {
    drawFrame(0, false);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    bool ok = shot && SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    SDL_RenderPresent(_sdl);
    if (!ok)
        log("#### cannot read the window's pixels: %s", SDL_GetError());
    else
        ok = saveSurface(shot, path, ImageFormat::Png);
    if (shot) SDL_FreeSurface(shot);
    if (ok) log("screenshot %s (%dx%d)", path.c_str(), w, h);
    return ok;
}

std::string SdlWindow::nextScreenshotPath(const std::string& directory) const {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string dir = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    std::string path = dir + "screenshot-" + stamp + ".png";
    for (int n = 2; std::filesystem::exists(path); ++n) path = dir + "screenshot-" + stamp + "-" + std::to_string(n) + ".png";
    return path;
}

void SdlWindow::handle(const SDL_Event& e, const RunOptions& o) {
    switch (e.type) {
    case SDL_QUIT: _quit = true; return;
    case SDL_WINDOWEVENT: handleWindowEvent(e.window); return;
    case SDL_APP_WILLENTERBACKGROUND: setInBackground(true); return;
    case SDL_APP_DIDENTERFOREGROUND: setInBackground(false); return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: _renderer->discardTextures(); return;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) {
            if (o.screenshotDirectory.empty())
                log("#### screenshot: no writable directory");
            else
                saveScreenshot(nextScreenshotPath(o.screenshotDirectory));
            return;
        }
        break;
    default: break;
    }
    _input.handle(e, getWindowSize(), getOutputSize(), Director::shared());
}

void SdlWindow::handleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: updateFrameSize(); break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: _visibilityChanged = true; break;
    case SDL_WINDOWEVENT_CLOSE: _quit = true; break;
    default: break;
    }
}

void SdlWindow::setInBackground(bool background) {
    if (background == _inBackground) return;
    _inBackground = background;
    log(background ? "window hidden: entering the background" : "window shown: entering the foreground");
    const auto& handler = background ? _lifecycle.enterBackground : _lifecycle.enterForeground;
    if (handler) handler();
}

} // namespace yume
