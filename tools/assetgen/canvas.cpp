/*
 * A small software canvas over an SDL surface with straight, not premultiplied, alpha. Most shapes
 * are a coverage function from 0 to 1 that shade() samples at pixel centres and hands to blend(),
 * which does the clipping and the mixing; polygons gather their coverage by scanline instead.
 * Copying between canvases and saving work on the raw rows. A canvas whose surface could not be
 * created, or was moved away, ignores drawing and reports failure on saving. The seeded number
 * generator and the name hash at the end give repeatable values.
 */
#include "tools/assetgen/canvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace assetgen {

namespace {

// Clamping comes first, so adding 0.5 rounds to nearest without overflowing: 255 becomes 255.5 and
// is cut back to 255.
uint8_t clampByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Signed distance to a rounded rectangle (negative inside).
float roundRectDistance(float px, float py, float x, float y, float w, float h, float r) {
    // A radius beyond half the shorter side is cut down, which turns the ends into half circles.
    r = std::min({r, w * 0.5f, h * 0.5f});
    float cx = x + w * 0.5f, cy = y + h * 0.5f;
    // Folded into one quadrant around the centre, the point is measured against the rectangle
    // shrunk by the radius; taking r off at the end rounds the corners.
    float qx = std::fabs(px - cx) - (w * 0.5f - r);
    float qy = std::fabs(py - cy) - (h * 0.5f - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    float outside = std::sqrt(ox * ox + oy * oy);
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// Approximate signed distance to an ellipse, good enough for a one-pixel antialiased edge.
float ellipseDistance(float px, float py, float cx, float cy, float rx, float ry) {
    // Divides by both radii, so callers must rule out zero first.
    float dx = (px - cx) / rx, dy = (py - cy) / ry;
    float k = std::sqrt(dx * dx + dy * dy);
    float scale = std::min(rx, ry);
    return (k - 1.0f) * scale;
}

} // namespace

Rgba Rgba::withAlpha(int alpha) const {
    return {r, g, b, static_cast<uint8_t>(std::clamp(alpha, 0, 255))};
}

// Positive t moves towards white, negative towards black, by the size of t: 0.5 takes a channel of
// 100 to 178, -0.5 takes it to 50. Alpha is kept.
Rgba Rgba::shade(float t) const {
    float target = t > 0 ? 255.0f : 0.0f;
    float k = std::fabs(t);
    return {clampByte(r + (target - r) * k), clampByte(g + (target - g) * k), clampByte(b + (target - b) * k),
            a};
}

Rgba Rgba::grey() const {
    uint8_t l = clampByte(0.3f * r + 0.59f * g + 0.11f * b);
    return {l, l, l, a};
}

Rgba parseColour(const std::string& text, Rgba fallback) {
    // Only the form #rrggbb gets past this test; "#ff8000" gives 255, 128, 0 and full alpha.
    if (text.size() != 7 || text[0] != '#') return fallback;
    auto hex = [&](size_t i) { return static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)); };
    return {hex(1), hex(3), hex(5), 255};
}

// Blends all four channels, alpha included; t at 0 gives a and at 1 gives b. It is not clamped
// here, only the results are.
Rgba mix(Rgba a, Rgba b, float t) {
    return {clampByte(a.r + (b.r - a.r) * t), clampByte(a.g + (b.g - a.g) * t),
            clampByte(a.b + (b.b - a.b) * t), clampByte(a.a + (b.a - a.a) * t)};
}

Canvas::Canvas(int width, int height) : _w(width), _h(height) {
    // RGBA32 means the bytes lie in memory as R, G, B, A on any machine, which the byte access
    // p[0] to p[3] relies on.
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (_surface) SDL_FillRect(_surface, nullptr, 0);
}

Canvas::~Canvas() {
    if (_surface) SDL_FreeSurface(_surface);
}

// Only the surface pointer is cleared in the source, which keeps its width and height, so a size
// alone does not prove that there are pixels.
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
    // Reading outside the canvas gives transparent black.
    if (!_surface || x < 0 || y < 0 || x >= _w || y >= _h) return {0, 0, 0, 0};
    const uint8_t* p = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Source-over mixing, with coverage scaling the paint's alpha. White at coverage 0.5 on opaque
// black gives sa 0.5 and oa 1, so each channel becomes 127.5, rounded to 128.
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
    // Colours are weighted by their alpha and divided by the combined alpha, because the stored
    // channels are not premultiplied. The divisor cannot be zero: sa is above zero here.
    auto channel = [&](uint8_t s, uint8_t d) { return clampByte((s * sa + d * da * (1.0f - sa)) / oa); };
    p[0] = channel(c.r, p[0]);
    p[1] = channel(c.g, p[1]);
    p[2] = channel(c.b, p[2]);
    p[3] = clampByte(oa * 255.0f);
}

template <class Coverage>
void Canvas::shade(float x0, float y0, float x1, float y1, Rgba c, Coverage coverage) {
    // The box is widened to whole pixels and clipped to the canvas, so the coverage function must
    // itself return 0 for pixels outside the shape.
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

void Canvas::fill(Rgba c) {
    fillRect(0, 0, static_cast<float>(_w), static_cast<float>(_h), c);
}

void Canvas::fillRect(float x, float y, float w, float h, Rgba c) {
    shade(x, y, x + w, y + h, c, [&](float px, float py) {
        // Each axis gives the share of the pixel inside the nearer edge. With x at 10 the pixel 10
        // is full and 9 empty; with x at 10.5 the pixel 10 gets one half.
        return clamp01(std::min(px - x + 0.5f, x + w - px + 0.5f)) *
               clamp01(std::min(py - y + 0.5f, y + h - py + 0.5f));
    });
}

void Canvas::fillRoundRect(float x, float y, float w, float h, float radius, Rgba c) {
    shade(x, y, x + w, y + h, c,
          [&](float px, float py) { return clamp01(0.5f - roundRectDistance(px, py, x, y, w, h, radius)); });
}

void Canvas::strokeRoundRect(float x, float y, float w, float h, float radius, float thickness, Rgba c) {
    shade(x, y, x + w, y + h, c, [&](float px, float py) {
        float d = roundRectDistance(px, py, x, y, w, h, radius);
        // The first factor cuts at the outline, the second at the depth of the thickness, so the
        // stroke grows inwards only. For thickness 3, pixels at distance -0.5 to -2.5 are full and
        // the one at -3.5 is empty.
        return clamp01(0.5f - d) * clamp01(d + thickness + 0.5f);
    });
}

void Canvas::verticalGradient(float x, float y, float w, float h, float radius, Rgba top, Rgba bottom) {
    int iy0 = std::max(0, static_cast<int>(y)), iy1 = std::min(_h, static_cast<int>(std::ceil(y + h)));
    for (int row = iy0; row < iy1; ++row) {
        // Sampled at the row's centre: over a height of 4 from y 0, t runs 0.125, 0.375, 0.625,
        // 0.875. A height of 1 or less takes the top colour.
        float t = h > 1 ? (row + 0.5f - y) / h : 0.0f;
        Rgba c = mix(top, bottom, clamp01(t));
        if (radius <= 0.0f) {
            fillRect(x, static_cast<float>(row), w, 1, c);
            continue;
        }
        // Equal top and bottom limit shade() to this one row, while the distance is taken to the
        // whole rectangle; otherwise each row would get rounded corners of its own.
        shade(x, static_cast<float>(row), x + w, static_cast<float>(row), c, [&](float px, float py) {
            return clamp01(0.5f - roundRectDistance(px, py, x, y, w, h, radius));
        });
    }
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    // An empty ellipse draws nothing, and the division by the radii is avoided.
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
        // Squaring makes the glow fall off quickly: halfway to the rim the coverage is 0.25, not
        // 0.5.
        return k > 0 ? k * k : 0.0f;
    });
}

// Crossings are sorted along each scanline and filled in pairs, so the polygon closes itself and
// overlapping parts leave holes. Coverage is summed for a whole pixel row before blending once;
// four separate blends at 0.25 would reach only about 0.68 on a full pixel.
void Canvas::fillPolygon(const std::vector<Point>& pts, Rgba c) {
    if (pts.size() < 3 || !_surface) return;
    float top = pts[0].y, bottom = pts[0].y;
    for (auto& p : pts)
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    int y0 = std::max(0, static_cast<int>(std::floor(top))),
        y1 = std::min(_h - 1, static_cast<int>(std::ceil(bottom)));
    // Even-odd scanlines at four heights per pixel row; each span adds its exact horizontal share.
    constexpr int kSub = 4;
    std::vector<float> cover(static_cast<size_t>(_w) + 2);
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        std::fill(cover.begin(), cover.end(), 0.0f);
        int lo = _w, hi = -1;
        for (int sub = 0; sub < kSub; ++sub) {
            float sy = y + (sub + 0.5f) / kSub;
            xs.clear();
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Point& a = pts[i];
                const Point& b = pts[j];
                // The one-sided comparison counts a vertex shared by two edges correctly and skips
                // level edges, which would divide by zero.
                if ((a.y > sy) != (b.y > sy)) xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                float xa = std::clamp(xs[k], 0.0f, static_cast<float>(_w));
                float xb = std::clamp(xs[k + 1], 0.0f, static_cast<float>(_w));
                if (xb <= xa) continue;
                // A span ending at the right border has xb equal to _w; holding ib at the last
                // column gives that pixel its full share.
                int ia = static_cast<int>(xa), ib = std::min(_w - 1, static_cast<int>(xb));
                lo = std::min(lo, ia), hi = std::max(hi, ib);
                if (ia == ib) {
                    cover[static_cast<size_t>(ia)] += (xb - xa) / kSub;
                    continue;
                }
                // For a span from 2.25 to 4.5, pixel 2 gets 0.75, pixel 3 gets 1 and pixel 4 gets
                // 0.5, each divided by the four scanlines.
                cover[static_cast<size_t>(ia)] += (ia + 1 - xa) / kSub;
                for (int x = ia + 1; x < ib; ++x)
                    cover[static_cast<size_t>(x)] += 1.0f / kSub;
                cover[static_cast<size_t>(ib)] += (xb - ib) / kSub;
            }
        }
        // If no span touched the row, lo is still _w and hi is -1, so nothing is drawn.
        for (int x = lo; x <= hi; ++x)
            if (cover[static_cast<size_t>(x)] > 0.0f) blend(x, y, c, cover[static_cast<size_t>(x)]);
    }
}

void Canvas::line(float x0, float y0, float x1, float y1, float thickness, Rgba c) {
    float half = thickness * 0.5f;
    float dx = x1 - x0, dy = y1 - y0;
    float len2 = dx * dx + dy * dy;
    shade(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half,
          c, [&](float px, float py) {
              // The nearest point on the segment, clamped to its ends, which makes the caps round.
              // When both ends coincide, t is 0 and a dot is drawn.
              float t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
              float ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
              float d = std::sqrt(ex * ex + ey * ey);
              return clamp01(half - d + 0.5f);
          });
}

// Mixes the source over what is there, pixel by pixel; parts outside this canvas are dropped by
// blend().
void Canvas::draw(const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src._h; ++sy)
        for (int sx = 0; sx < src._w; ++sx) {
            Rgba p = src.pixel(sx, sy);
            if (p.a) blend(x + sx, y + sy, p);
        }
}

// Replaces the pixels, alpha included, where draw() would mix them. The columns are clipped once
// for all rows: at x -3 writing starts in column 0 and reading in source column 3.
void Canvas::copy(const Canvas& src, int x, int y) {
    if (!_surface || !src._surface) return;
    // Plain row copies: the source is only read, so a worker may be saving it meanwhile.
    int x0 = std::max(0, x), x1 = std::min(_w, x + src._w);
    if (x1 <= x0) return;
    for (int sy = std::max(0, -y); sy < src._h && y + sy < _h; ++sy) {
        const uint8_t* from =
            static_cast<const uint8_t*>(src._surface->pixels) + sy * src._surface->pitch + (x0 - x) * 4;
        uint8_t* to = static_cast<uint8_t*>(_surface->pixels) + (y + sy) * _surface->pitch + x0 * 4;
        std::memcpy(to, from, static_cast<size_t>(x1 - x0) * 4);
    }
}

bool Canvas::savePng(const std::string& path) const {
    return _surface && IMG_SavePNG(_surface, path.c_str()) == 0;
}

bool Canvas::saveJpg(const std::string& path, int quality, Rgba background) const {
    // JPEG has no alpha, so each pixel is first laid over the background colour, whose own alpha
    // is ignored. Black at alpha 128 on white comes out as 127.
    if (!_surface) return false;
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, _w, _h, 24, SDL_PIXELFORMAT_RGB24);
    if (!rgb) return false;
    for (int y = 0; y < _h; ++y) {
        const uint8_t* src = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch;
        // The two surfaces have different row lengths, so each row start is worked out from its
        // own pitch.
        uint8_t* dst = static_cast<uint8_t*>(rgb->pixels) + y * rgb->pitch;
        for (int x = 0; x < _w; ++x, src += 4, dst += 3) {
            float a = src[3] / 255.0f;
            dst[0] = clampByte(src[0] * a + background.r * (1 - a));
            dst[1] = clampByte(src[1] * a + background.g * (1 - a));
            dst[2] = clampByte(src[2] * a + background.b * (1 - a));
        }
    }
    bool ok = IMG_SaveJPG(rgb, path.c_str(), quality) == 0;
    SDL_FreeSurface(rgb);
    return ok;
}

uint32_t Lcg::next() {
    // The unsigned arithmetic wraps at 32 bits, and the same starting state repeats the same
    // sequence. The low eight bits, the least random in such a generator, are dropped.
    _state = _state * 1664525u + 1013904223u;
    return _state >> 8;
}

float Lcg::unit() {
    // 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(next() & 0xFFFFFF) / static_cast<float>(0x1000000);
}

uint32_t hashName(const std::string& text) {
    uint32_t h = 2166136261u;
    // Read as unsigned char so that bytes above 127 hash alike whether or not the platform's char
    // is signed.
    for (unsigned char ch : text)
        h = (h ^ ch) * 16777619u;
    return h;
}

} // namespace assetgen
