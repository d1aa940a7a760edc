#pragma once
// Atlases of solid-coloured frames, and pixel checks on drawn pictures.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/services/files.h"
#include "engine/services/plist.h"

namespace windowfix {

struct ColouredFrame {
    std::string name;
    int width, height;
    yume::Color4B colour;
};

// `plistName` and its page (same stem, ".png") in `dir`, the frames side by side.
inline void writeAtlas(const std::filesystem::path& dir, const std::string& plistName,
                       const std::vector<ColouredFrame>& list) {
    int pageW = 0, pageH = 1;
    for (auto& f : list) {
        pageW += f.width + 2;
        pageH = std::max(pageH, f.height);
    }
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, std::max(pageW, 1), pageH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 0, 0, 0, 0));
    yume::ValueMap frames;
    int x = 0;
    for (auto& f : list) {
        SDL_Rect r{x, 0, f.width, f.height};
        SDL_FillRect(page, &r, SDL_MapRGBA(page->format, f.colour.r, f.colour.g, f.colour.b, f.colour.a));
        std::string size = "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
        frames[f.name] = yume::ValueMap{{"frame", "{{" + std::to_string(x) + ",0}," + size + "}"},
                                        {"offset", "{0,0}"},
                                        {"rotated", false},
                                        {"sourceColorRect", "{{0,0}," + size + "}"},
                                        {"sourceSize", size}};
        x += f.width + 2;
    }
    std::filesystem::create_directories(dir);
    std::string pageName = std::filesystem::path(plistName).stem().string() + ".png";
    IMG_SavePNG(page, (dir / pageName).string().c_str());
    SDL_FreeSurface(page);
    yume::ValueMap meta{{"format", 2}, {"textureFileName", pageName}};
    yume::writeFileAtomically((dir / plistName).string(),
                              yume::plist::serialize(yume::Value(yume::ValueMap{{"frames", frames}, {"metadata", meta}})));
}

inline yume::Color4B pixelAt(SDL_Surface* s, int x, int y) {
    yume::Color4B c{0, 0, 0, 0};
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return c;
    SDL_LockSurface(s);
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
    SDL_UnlockSurface(s);
    return c;
}

// Lossy pictures (JPEG) and filtered scaling are compared with a tolerance.
inline bool near(yume::Color4B c, yume::Color4B want, int tolerance = 12) {
    auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    return close(c.r, want.r) && close(c.g, want.g) && close(c.b, want.b);
}

inline std::string describe(yume::Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// A mouse event as SDL delivers it: a motion, or a press or release of `button`, at window pixels.
inline SDL_Event mouseEvent(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// A turn of the wheel as SDL delivers it, the pointer at window pixels: `y` whole notches (away
// from the user positive), `preciseY` the fraction a smooth device reports (0: none).
inline SDL_Event wheelEvent(int x, int y, int notches, float preciseY = 0,
                            Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = 0;
    e.wheel.y = notches;
    e.wheel.preciseY = preciseY;
    e.wheel.direction = direction;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}

} // namespace windowfix
