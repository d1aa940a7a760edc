#include "tools/assetgen/canvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace assetgen {

namespace {

uint8_t clampByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Signed distance to a rounded rectangle (negative inside).
float roundRectDistance(float px, float py, float x, float y, float w, float h, float r) {
    r = std::min({r, w * 0.5f, h * 0.5f});
    float cx = x + w * 0.5f, cy = y + h * 0.5f;
    float qx = std::fabs(px - cx) - (w * 0.5f - r);
    float qy = std::fabs(py - cy) - (h * 0.5f - r);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// Approximate signed distance to an ellipse, good enough for a one-pixel antialiased edge.
float ellipseDistance(float px, float py, float cx, float cy, float rx, float ry) {
    float dx = (px - cx) / rx, dy = (py - cy) / ry;
    float k = std::sqrt(dx * dx + dy * dy);
    float scale = std::min(rx, ry);
    return (k - 1.0f) * scale;
}

} // namespace

Rgba Rgba::withAlpha(int alpha) const { return {r, g, b, static_cast<uint8_t>(std::clamp(alpha, 0, 255))}; }

Rgba Rgba::shade(float t) const {
    float target = t > 0 ? 255.0f : 0.0f;
    float k = std::fabs(t);
    return {clampByte(r + (target - r) * k), clampByte(g + (target - g) * k), clampByte(b + (target - b) * k), a};
}

Rgba Rgba::grey() const {
    uint8_t l = clampByte(0.3f * r + 0.59f * g + 0.11f * b);
    return {l, l, l, a};
}

Rgba parseColour(const std::string& text, Rgba fallback) {
    if (text.size() != 7 || text[0] != '#') return fallback;
    auto hex = [&](size_t i) { return static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)); };
    return {hex(1), hex(3), hex(5), 255};
}

Rgba mix(Rgba a, Rgba b, float t) {
    return {clampByte(a.r + (b.r - a.r) * t), clampByte(a.g + (b.g - a.g) * t), clampByte(a.b + (b.b - a.b) * t),
            clampByte(a.a + (b.a - a.a) * t)};
}

Canvas::Canvas(int width, int height) : _w(width), _h(height) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (_surface) SDL_FillRect(_surface, nullptr, 0);
}

Canvas::~Canvas() {
    if (_surface) SDL_FreeSurface(_surface);
}

Canvas::Canvas(Canvas&& other) noexcept
    : _surface(std::exchange(other._surface, nullptr)), _w(other._w), _h(other._h) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        if (_surface) SDL_FreeSurface(_surface);
        _surface = std::exchange(other._surface, nullptr);
        _w = other._w;
        _h = other._h;
    }
    return *this;
}

Rgba Canvas::pixel(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _w || y >= _h) return {0, 0, 0, 0};
    const uint8_t* p = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Canvas::blend(int x, int y, Rgba c, float coverage) {
    if (!_surface || x < 0 || y < 0 || x >= _w || y >= _h) return;
    float sa = c.a / 255.0f * clamp01(coverage);
    if (sa <= 0.0f) return;
    uint8_t* p = static_cast<uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
    // Opaque paint, or paint on an empty pixel, needs no mixing.
    if (sa >= 1.0f || p[3] == 0) {
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = clampByte(sa * 255.0f);
        return;
    }
    float da = p[3] / 255.0f;
    float oa = sa + da * (1.0f - sa);
    auto channel = [&](uint8_t s, uint8_t d) { return clampByte((s * sa + d * da * (1.0f - sa)) / oa); };
    p[0] = channel(c.r, p[0]);
    p[1] = channel(c.g, p[1]);
    p[2] = channel(c.b, p[2]);
    p[3] = clampByte(oa * 255.0f);
}

template <class Coverage> void Canvas::shade(float x0, float y0, float x1, float y1, Rgba c, Coverage coverage) {
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    int ix1 = std::min(_w - 1, static_cast<int>(std::ceil(x1)));
    int iy1 = std::min(_h - 1, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            float k = coverage(x + 0.5f, y + 0.5f);
            if (k > 0.0f) blend(x, y, c, k);
        }
}

void Canvas::fill(Rgba c) { fillRect(0, 0, static_cast<float>(_w), static_cast<float>(_h), c); }

void Canvas::fillRect(float x, float y, float w, float h, Rgba c) {
    shade(x, y, x + w, y + h, c, [&](float px, float py) {
        return clamp01(std::min(px - x + 0.5f, x + w - px + 0.5f)) * clamp01(std::min(py - y + 0.5f, y + h - py + 0.5f));
    });
}

void Canvas::fillRoundRect(float x, float y, float w, float h, float radius, Rgba c) {
    shade(x, y, x + w, y + h, c,
          [&](float px, float py) { return clamp01(0.5f - roundRectDistance(px, py, x, y, w, h, radius)); });
}

void Canvas::strokeRoundRect(float x, float y, float w, float h, float radius, float thickness, Rgba c) {
    shade(x, y, x + w, y + h, c, [&](float px, float py) {
        float d = roundRectDistance(px, py, x, y, w, h, radius);
        return clamp01(0.5f - d) * clamp01(d + thickness + 0.5f);
    });
}

void Canvas::verticalGradient(float x, float y, float w, float h, float radius, Rgba top, Rgba bottom) {
    int iy0 = std::max(0, static_cast<int>(y)), iy1 = std::min(_h, static_cast<int>(std::ceil(y + h)));
    for (int row = iy0; row < iy1; ++row) {
        float t = h > 1 ? (row + 0.5f - y) / h : 0.0f;
        Rgba c = mix(top, bottom, clamp01(t));
        shade(x, static_cast<float>(row), x + w, static_cast<float>(row), c, [&](float px, float py) {
            return clamp01(0.5f - roundRectDistance(px, py, x, y, w, h, radius));
        });
    }
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    if (rx <= 0 || ry <= 0) return;
    shade(cx - rx, cy - ry, cx + rx, cy + ry, c,
          [&](float px, float py) { return clamp01(0.5f - ellipseDistance(px, py, cx, cy, rx, ry)); });
}

void Canvas::strokeEllipse(float cx, float cy, float rx, float ry, float thickness, Rgba c) {
    if (rx <= 0 || ry <= 0) return;
    shade(cx - rx, cy - ry, cx + rx, cy + ry, c, [&](float px, float py) {
        float d = ellipseDistance(px, py, cx, cy, rx, ry);
        return clamp01(0.5f - d) * clamp01(d + thickness + 0.5f);
    });
}

void Canvas::radialGlow(float cx, float cy, float rx, float ry, Rgba centre) {
    if (rx <= 0 || ry <= 0) return;
    shade(cx - rx, cy - ry, cx + rx, cy + ry, centre, [&](float px, float py) {
        float dx = (px - cx) / rx, dy = (py - cy) / ry;
        float k = 1.0f - std::sqrt(dx * dx + dy * dy);
        return k > 0 ? k * k : 0.0f;
    });
}

void Canvas::fillPolygon(const std::vector<Point>& pts, Rgba c) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (auto& p : pts) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    auto inside = [&](float px, float py) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            if ((pts[i].y > py) != (pts[j].y > py) &&
                px < (pts[j].x - pts[i].x) * (py - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                in = !in;
        }
        return in;
    };
    // 4 x 4 samples per pixel for the edges.
    shade(x0, y0, x1, y1, c, [&](float px, float py) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx) hits += inside(px - 0.5f + (sx + 0.5f) / 4, py - 0.5f + (sy + 0.5f) / 4);
        return hits / 16.0f;
    });
}

void Canvas::line(float x0, float y0, float x1, float y1, float thickness, Rgba c) {
    float half = thickness * 0.5f;
    float dx = x1 - x0, dy = y1 - y0;
    float len2 = dx * dx + dy * dy;
    shade(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half, c,
          [&](float px, float py) {
              float t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
              float d = std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
              return clamp01(half - d + 0.5f);
          });
}

void Canvas::draw(const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src._h; ++sy)
        for (int sx = 0; sx < src._w; ++sx) {
            Rgba p = src.pixel(sx, sy);
            if (p.a) blend(x + sx, y + sy, p);
        }
}

void Canvas::copy(const Canvas& src, int x, int y) {
    if (!_surface || !src._surface) return;
    SDL_Rect dst{x, y, src._w, src._h};
    SDL_SetSurfaceBlendMode(src._surface, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(src._surface, nullptr, _surface, &dst);
}

bool Canvas::savePng(const std::string& path) const { return _surface && IMG_SavePNG(_surface, path.c_str()) == 0; }

bool Canvas::saveJpg(const std::string& path, int quality, Rgba background) const {
    if (!_surface) return false;
    Canvas flat(_w, _h);
    flat.fill(background);
    flat.draw(*this, 0, 0);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(flat._surface, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) return false;
    bool ok = IMG_SaveJPG(rgb, path.c_str(), quality) == 0;
    SDL_FreeSurface(rgb);
    return ok;
}

uint32_t Lcg::next() {
    _state = _state * 1664525u + 1013904223u;
    return _state >> 8;
}

float Lcg::unit() { return static_cast<float>(next() & 0xFFFFFF) / static_cast<float>(0x1000000); }

uint32_t hashName(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : text) h = (h ^ ch) * 16777619u;
    return h;
}

} // namespace assetgen
