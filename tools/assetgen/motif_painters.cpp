// The images of the yaku celebrations and the small textures of the particle effects.
#include <cmath>

#include "tools/assetgen/painter_set.h"

namespace assetgen::paint {

namespace {

constexpr float kPi = 3.14159265f;

// Fits the entry's caption into the given box. The box height, cut to whole pixels, is also the
// upper limit of the text size.
void caption(Canvas& c, const ManifestEntry& e, PaintContext& ctx, float x, float y, float w, float h,
             Rgba outline) {
    TextStyle s;
    s.outline = outline;
    s.outlinePx = 2;
    s.maxSizePx = static_cast<int>(h);
    ctx.fonts.draw(c, e.caption, x, y, w, h, s);
}

} // namespace

// Returns tips * 2 points, outer and inner by turns, ready for fillPolygon. With 5 tips that is 10
// points, 36 degrees apart. The turn is in radians.
std::vector<Point> starPoints(float cx, float cy, float outer, float inner, int tips, float turn) {
    std::vector<Point> pts;
    for (int i = 0; i < tips * 2; ++i) {
        // Since y grows downwards, -kPi / 2 puts the first outer point straight up when turn is 0.
        float a = turn - kPi / 2 + i * kPi / tips;
        float r = i % 2 ? inner : outer;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

// Five petals of radius 0.45r sit 0.5r from the middle, so the flower reaches 0.95r and stays
// inside the radius asked for. The centre goes on last to cover the place where the petals meet.
void flowerShape(Canvas& c, float cx, float cy, float r, Rgba petals, Rgba centre) {
    for (int i = 0; i < 5; ++i) {
        float a = -kPi / 2 + i * 2 * kPi / 5;
        c.fillEllipse(cx + std::cos(a) * r * 0.5f, cy + std::sin(a) * r * 0.5f, r * 0.45f, r * 0.45f, petals);
    }
    c.fillEllipse(cx, cy, r * 0.25f, r * 0.25f, centre);
}

// The head is a circle 0.28 of the height across and the body starts just below it. For height 100
// the head spans 0 to 28 and the body 29.4 to 100, widening from 24 to 60.
void figureShape(Canvas& c, float cx, float top, float height, Rgba body, Rgba head) {
    float r = height * 0.14f;
    c.fillPolygon({{cx - height * 0.12f, top + r * 2.1f},
                   {cx + height * 0.12f, top + r * 2.1f},
                   {cx + height * 0.3f, top + height},
                   {cx - height * 0.3f, top + height}},
                  body);
    c.fillEllipse(cx, top + r, r, r, head);
}

void burst(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e, {255, 255, 255, 255});
    float w = W(c), h = H(c), cx = w / 2, cy = h / 2;
    // The seed comes from the entry's name and the generator is local, so pictures painted earlier
    // do not change this one.
    Lcg rng(hashName(e.name));
    for (int i = 0; i < 48; ++i) {
        // The spikes stand 7.5 degrees apart and the jitter is under 2 degrees either way, so
        // neighbours never swap places.
        float a = i * 2 * kPi / 48 + rng.range(-0.03f, 0.03f);
        float inner = rng.range(0.15f, 0.3f) * w / 2, spread = 0.02f;
        // Each spike is a thin triangle with its base near the middle and its tip on the ellipse
        // that touches the canvas edges.
        c.fillPolygon({{cx + std::cos(a - spread) * inner, cy + std::sin(a - spread) * inner},
                       {cx + std::cos(a) * w / 2, cy + std::sin(a) * h / 2},
                       {cx + std::cos(a + spread) * inner, cy + std::sin(a + spread) * inner}},
                      base.withAlpha(200));
    }
}

void stroke(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    c.fillPolygon({{0, h * 0.5f},
                   {w * 0.1f, h * 0.15f},
                   {w * 0.85f, h * 0.25f},
                   {w, h * 0.45f},
                   {w * 0.9f, h * 0.8f},
                   {w * 0.08f, h * 0.85f}},
                  base);
    Lcg rng(hashName(e.name));
    // The blobs roughen the outline in the same colour. Their centres keep to 0.1h to 0.9h, so
    // with a radius of 0.06h they never touch the top or bottom edge.
    for (int i = 0; i < 12; ++i)
        c.fillEllipse(rng.range(0, w), rng.range(h * 0.1f, h * 0.9f), h * 0.06f, h * 0.06f, base);
}

void square(Canvas& c, const ManifestEntry& e, PaintContext&) {
    c.fill(entryColour(e, {255, 255, 255, 255}));
}

void sparkle(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e, {255, 255, 255, 255});
    float w = W(c), h = H(c);
    // The glow goes on first so that the four-pointed star lies on top of it.
    c.radialGlow(w / 2, h / 2, w / 2, h / 2, base.withAlpha(150));
    c.fillPolygon(starPoints(w / 2, h / 2, w / 2, w * 0.1f, 4), base);
}

void crest(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c), r = w * 0.48f;
    c.fillEllipse(w / 2, h / 2, r, r, {201, 162, 39, 255});
    // The smaller disc leaves a rim of the first one showing: at width 100 the radii are 48 and
    // 43.2, so the rim is 4.8 wide.
    c.fillEllipse(w / 2, h / 2, r * 0.9f, r * 0.9f, base);
    for (int i = 0; i < 3; ++i) {
        // Three lobes 120 degrees apart, the first straight up. The caption is drawn after them
        // because its box overlaps them.
        float a = -kPi / 2 + i * 2 * kPi / 3;
        c.fillEllipse(w / 2 + std::cos(a) * r * 0.4f, h / 2 + std::sin(a) * r * 0.4f, r * 0.3f, r * 0.3f,
                      base.shade(0.5f));
    }
    caption(c, e, ctx, w * 0.3f, h * 0.3f, w * 0.4f, h * 0.4f, base.shade(-0.5f));
}

void strand(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    // The stem is drawn first so that the ellipses cover it.
    c.line(w / 2, 0, w / 2, h * 0.9f, 3, {85, 139, 47, 255});
    for (float y = h * 0.05f, r = w * 0.32f; y < h * 0.95f; y += r * 1.4f, r *= 0.93f) {
        c.fillEllipse(w / 2 - r * 0.5f, y, r, r * 0.8f, base);
        c.fillEllipse(w / 2 + r * 0.5f, y + r * 0.6f, r, r * 0.8f, base.shade(0.25f));
    }
}

void panel(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    c.verticalGradient(0, 0, w, h, 8, {62, 39, 35, 230}, {33, 20, 18, 230});
    // Odd flowers go right and even ones left, at 0.15, 0.35, 0.55 and 0.75 of the height, which
    // puts their centres above the caption box at 0.85.
    for (int i = 0; i < 4; ++i)
        flowerShape(c, w * (i % 2 ? 0.65f : 0.35f), h * (0.15f + 0.2f * i), w * 0.3f, base,
                    {230, 81, 0, 255});
    caption(c, e, ctx, 0, h * 0.85f, w, h * 0.12f, {0, 0, 0, 200});
}

void figure(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    figureShape(c, w / 2, h * 0.05f, h * 0.8f, base, base.shade(0.6f));
    // The figure ends at 0.85h and the caption box starts at 0.82h, so the text must be drawn
    // after the body.
    caption(c, e, ctx, 0, h * 0.82f, w, h * 0.16f, base.shade(-0.6f));
}

void cloud(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e, {255, 255, 255, 255});
    float w = W(c), h = H(c);
    // Each row is x, y and radius as fractions of the canvas. The radius is doubled vertically, so
    // the blobs are round on a canvas twice as wide as high: at 200 by 100, 0.2 gives 40 both
    // ways.
    const float blobs[][3] = {
        {0.2f, 0.6f, 0.2f}, {0.4f, 0.45f, 0.25f}, {0.6f, 0.5f, 0.22f}, {0.8f, 0.6f, 0.18f}};
    for (auto& b : blobs)
        c.fillEllipse(w * b[0], h * b[1], w * b[2], h * b[2] * 2, base.withAlpha(220));
}

void drop(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c), r = w * 0.45f;
    // The triangle's base and the circle's middle nearly coincide, so the two join into one
    // outline. At 100 by 150, r is 45, the base lies at 105 and the circle's centre at 104, ending
    // one pixel above the bottom.
    c.fillPolygon({{w / 2, 0}, {w / 2 + r, h - r}, {w / 2 - r, h - r}}, base.withAlpha(220));
    c.fillEllipse(w / 2, h - r - 1, r, r, base.withAlpha(220));
    c.fillEllipse(w / 2 - r * 0.35f, h - r * 1.2f, r * 0.25f, r * 0.35f, {255, 255, 255, 180});
}

void tree(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    c.radialGlow(w / 2, h * 0.45f, w / 2, h * 0.45f, base.withAlpha(160));
    c.fillPolygon({{w * 0.45f, h * 0.5f}, {w * 0.55f, h * 0.5f}, {w * 0.6f, h}, {w * 0.4f, h}},
                  {93, 64, 55, 255});
    // Each row is x, y and radius. Both radii are taken from the width, so the crowns stay round
    // at any height, and they are drawn after the trunk to hide its top.
    const float crowns[][3] = {
        {0.5f, 0.3f, 0.2f}, {0.3f, 0.42f, 0.16f}, {0.7f, 0.42f, 0.16f}, {0.5f, 0.5f, 0.15f}};
    for (auto& k : crowns)
        c.fillEllipse(w * k[0], h * k[1], w * k[2], w * k[2], base);
}

void flower(Canvas& c, const ManifestEntry& e, PaintContext&) {
    float w = W(c), h = H(c);
    // Half the shorter side keeps the flower whole on a canvas that is not square.
    flowerShape(c, w / 2, h / 2, std::min(w, h) / 2, entryColour(e), {255, 235, 59, 255});
}

void animal(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    c.fillEllipse(w * 0.45f, h * 0.55f, w * 0.35f, h * 0.3f, base);
    c.fillEllipse(w * 0.8f, h * 0.35f, w * 0.15f, h * 0.18f, base.shade(0.15f));
    // The legs start at 0.75h, inside the body, which reaches down to 0.85h, so no gap shows
    // between them.
    c.fillRect(w * 0.22f, h * 0.75f, w * 0.06f, h * 0.22f, base.shade(-0.3f));
    c.fillRect(w * 0.62f, h * 0.75f, w * 0.06f, h * 0.22f, base.shade(-0.3f));
    caption(c, e, ctx, w * 0.15f, h * 0.3f, w * 0.6f, h * 0.5f, base.shade(-0.6f));
}

void branch(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    // The entry's name picks the side: with "right" in it the branch runs from the right edge to
    // 0.15w, otherwise from the left edge to 0.85w.
    bool fromRight = e.name.find("right") != std::string::npos;
    float x0 = fromRight ? w : 0, x1 = fromRight ? w * 0.15f : w * 0.85f;
    c.line(x0, h * 0.2f, x1, h * 0.7f, w * 0.05f, {93, 64, 55, 255});
    Lcg rng(hashName(e.name));
    for (int i = 0; i < 12; ++i) {
        // One t serves both x and y, so each flower stays near the line. From the left, t = 0.5
        // gives 0.425w and 0.45h before the jitter.
        float t = rng.unit();
        flowerShape(c, x0 + (x1 - x0) * t + rng.range(-w * 0.1f, w * 0.1f),
                    h * 0.2f + h * 0.5f * t + rng.range(-h * 0.08f, h * 0.08f), w * 0.09f, base,
                    {255, 255, 255, 255});
    }
}

void moon(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e, {255, 248, 225, 255});
    float w = W(c), h = H(c);
    c.radialGlow(w / 2, h / 2, w / 2, h / 2, base.withAlpha(160));
    // The disc is smaller than the glow, which leaves a halo around it; the two spots then go on
    // top.
    c.fillEllipse(w / 2, h / 2, w * 0.38f, h * 0.38f, base);
    c.fillEllipse(w * 0.42f, h * 0.42f, w * 0.07f, h * 0.07f, base.shade(-0.08f));
    c.fillEllipse(w * 0.6f, h * 0.58f, w * 0.05f, h * 0.05f, base.shade(-0.08f));
}

void dot(Canvas& c, const ManifestEntry& e, PaintContext&) {
    c.radialGlow(W(c) / 2, H(c) / 2, W(c) / 2, H(c) / 2, entryColour(e, {255, 255, 255, 255}));
}

void petal(Canvas& c, const ManifestEntry& e, PaintContext&) {
    // The ellipse covers 0.6 of the width and 0.96 of the height, leaving a thin margin above and
    // below.
    c.fillEllipse(W(c) / 2, H(c) / 2, W(c) * 0.3f, H(c) * 0.48f, entryColour(e, {255, 255, 255, 255}));
}

void streak(Canvas& c, const ManifestEntry& e, PaintContext&) {
    c.line(W(c) / 2, 1, W(c) / 2, H(c) - 1, W(c) * 0.2f, entryColour(e, {255, 255, 255, 255}));
}

void paper(Canvas& c, const ManifestEntry& e, PaintContext&) {
    // The sheet is centred: it runs from 0.15 to 0.85 of the width and from 0.25 to 0.75 of the
    // height.
    c.fillRect(W(c) * 0.15f, H(c) * 0.25f, W(c) * 0.7f, H(c) * 0.5f, entryColour(e, {255, 255, 255, 255}));
}

void star(Canvas& c, const ManifestEntry& e, PaintContext&) {
    // The inner radius is 0.4 of the outer one, which gives the five points their sharp shape.
    c.fillPolygon(starPoints(W(c) / 2, H(c) / 2, W(c) / 2, W(c) * 0.2f, 5),
                  entryColour(e, {255, 255, 255, 255}));
}

} // namespace assetgen::paint
