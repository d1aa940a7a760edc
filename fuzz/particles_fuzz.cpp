// Particle files: whatever the engine takes runs through long and short frames and draws only
// finite places and sizes (colours go through a clamp that a NaN would break).
#include <cmath>

#include "engine/backends/headless/headless.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/renderer.h"
#include "engine/nodes/scene.h"
#include "fuzz/fuzz_support.h"

using namespace yume;

namespace {

class FiniteCheck : public Renderer {
public:
    void drawTriangles(const std::vector<Vertex>& vertices, Texture*, BlendMode) override {
        for (const Vertex& v : vertices)
            fuzz::require(std::isfinite(v.position.x) && std::isfinite(v.position.y), "particles draw at finite places");
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void beginGrid(const Grid3D&, const AffineTransform&) override {}
    void endGrid() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    static const std::filesystem::path dir = fuzz::scratchDir("particles");
    const std::string path = (dir / "effect.plist").string();
    fuzz::writeBytes(path, fuzz::asText(data, size));

    Headless headless;
    auto scene = Scene::create();
    Director::shared().runWithScene(scene);
    Ptr<ParticleSystem> effect = ParticleSystem::create(path);
    if (!effect) return 0;
    scene->addChild(effect);
    FiniteCheck check;
    for (double dt : {1.0 / 60, 0.0, 0.5, 1.0 / 60, 3.0}) {
        headless.frame(dt);
        effect->visit(check, AffineTransform::identity(), 255, Color3B::white());
    }
    return 0;
}
