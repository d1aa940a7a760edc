#pragma once
// An off-screen picture of what the window shows. It draws with the window backend's own
// renderer code: on the desktop a software renderer, so it works with no window at all (tests,
// the simulator); in the browser an off-screen WebGL framebuffer read back when it ends.
//
//   auto rt = RenderTexture::create(widthPx, heightPx);
//   rt->begin();
//   Director::shared().drawScene(rt->getRenderer());   // or rt->visit(*node)
//   rt->end();
//   rt->saveToFile("screenshot.jpg");
//
// Scene points land on the target as they land on the window: the target is centred on the
// window's frame, so a target of the frame's size captures exactly what the window shows.
#include <memory>
#include <string>

#include "engine/assets/pixel_image.h"
#include "engine/core/ref.h"
#include "engine/nodes/renderer.h"

namespace yume {

class Node;

class RenderTexture : public Ref {
public:
    static constexpr int kMaxSide = 8192;
    // Null (with a log line) for a size outside 1..kMaxSide or when the target cannot be made.
    static Ptr<RenderTexture> create(int widthPx, int heightPx);
    // What every backend's create() and saveToFile() check first.
    static bool sizeAllowed(int widthPx, int heightPx) {
        return widthPx >= 1 && heightPx >= 1 && widthPx <= kMaxSide && heightPx <= kMaxSide;
    }
    static bool isPlainFileName(const std::string& name) {
        return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
               name.find('\\') == std::string::npos;
    }
    ~RenderTexture() override;

    int getPixelWidth() const;
    int getPixelHeight() const;

    // Clears the target to opaque black and maps the scene as the director's frame shows it.
    void begin();
    // Where nodes draw between begin() and end().
    Renderer& getRenderer();
    // Draws a node and its children where they stand in the scene.
    void visit(Node& node);
    void end();

    // Writes the picture as a JPEG under `fileName` in the writable directory, replacing an
    // earlier file. `fileName` must be a plain name (no directories). False on any failure.
    bool saveToFile(const std::string& fileName, int quality = 90) const;
    // The pixels drawn so far (complete after end()).
    PixelImage* getSurface() const { return _surface; }

private:
    RenderTexture() = default;
    struct Target; // what the backend draws into
    std::unique_ptr<Target> _target;
    PixelImage* _surface = nullptr;
    bool _drawing = false;
};

} // namespace yume
