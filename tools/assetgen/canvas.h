#pragma once
// A straight-alpha RGBA picture with the few antialiased shapes the placeholders are drawn from.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    Rgba withAlpha(int alpha) const;
    // Towards white (t > 0) or black (t < 0), |t| <= 1.
    Rgba shade(float t) const;
    Rgba grey() const;
};

// "#rrggbb"; `fallback` for anything else.
Rgba parseColour(const std::string& text, Rgba fallback);
Rgba mix(Rgba a, Rgba b, float t);

struct Point {
    float x = 0, y = 0;
};

class Canvas {
  public:
    Canvas(int width, int height); // transparent
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return _w; }
    int height() const { return _h; }
    bool valid() const { return _surface != nullptr; }
    SDL_Surface* surface() const { return _surface; }

    Rgba pixel(int x, int y) const;
    // Composites `c` over the pixel with the given coverage 0..1.
    void blend(int x, int y, Rgba c, float coverage = 1.0f);

    void fill(Rgba c);
    void fillRect(float x, float y, float w, float h, Rgba c);
    void fillRoundRect(float x, float y, float w, float h, float radius, Rgba c);
    void strokeRoundRect(float x, float y, float w, float h, float radius, float thickness, Rgba c);
    void verticalGradient(float x, float y, float w, float h, float radius, Rgba top, Rgba bottom);
    void fillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    void strokeEllipse(float cx, float cy, float rx, float ry, float thickness, Rgba c);
    // Alpha falls off from `centre` to zero at the rim.
    void radialGlow(float cx, float cy, float rx, float ry, Rgba centre);
    void fillPolygon(const std::vector<Point>& points, Rgba c);
    void line(float x0, float y0, float x1, float y1, float thickness, Rgba c);

    // Draws `src` with its top-left corner at (x, y), composited.
    void draw(const Canvas& src, int x, int y);
    // Copies `src` unblended (atlas packing).
    void copy(const Canvas& src, int x, int y);

    bool savePng(const std::string& path) const;
    // Flattened over `background`; JPEG has no alpha.
    bool saveJpg(const std::string& path, int quality, Rgba background) const;

  private:
    template <class Coverage> void shade(float x0, float y0, float x1, float y1, Rgba c, Coverage coverage);
    SDL_Surface* _surface = nullptr;
    int _w = 0, _h = 0;
};

// A small deterministic generator, so every run draws the same pictures.
class Lcg {
  public:
    explicit Lcg(uint32_t seed) : _state(seed * 2654435761u + 12345u) {}
    uint32_t next();
    float unit(); // 0..1
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

  private:
    uint32_t _state;
};

uint32_t hashName(const std::string& text);

} // namespace assetgen
