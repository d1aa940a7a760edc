// Backgrounds, doors, masks and the frames laid over pictures.
#include <cmath>
#include <cstdlib>

#include "tools/assetgen/painter_set.h"

namespace assetgen::paint {

namespace {

constexpr float kPi = 3.14159265f;

} // namespace

void backdrop(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    c.verticalGradient(0, 0, w, h, 0, base.shade(0.15f), base.shade(-0.55f));
    // Scattered rings, the same for every run of the same name.
    Lcg rng(hashName(e.name));
    for (int i = 0; i < 40; ++i) {
        float r = rng.range(w * 0.03f, w * 0.12f);
        // The low alpha of 50 keeps the rings faint, so overlapping ones build up softly over the
        // gradient.
        c.strokeEllipse(rng.range(0, w), rng.range(0, h), r, r, 2, base.shade(0.35f).withAlpha(50));
    }
    TextStyle s;
    // An alpha of 45 makes the caption a faint watermark that shouldn't compete with what is shown
    // on top.
    s.colour = {255, 255, 255, 45};
    s.maxSizePx = static_cast<int>(w * 0.16f);
    ctx.fonts.draw(c, e.caption, 0, h * 0.4f, w, h * 0.2f, s);
}

void rays(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    c.fill(base.shade(-0.5f));
    // The full diagonal is twice the distance from the centre to a corner, so the flat outer ends
    // of the wedges always lie outside the canvas.
    float cx = w / 2, cy = h / 2, r = std::hypot(w, h);
    // The circle is cut into 36 steps of 10 degrees and every other one is filled, giving 18 rays
    // with equally wide gaps.
    for (int i = 0; i < 36; i += 2) {
        float a0 = i * kPi / 18, a1 = (i + 1) * kPi / 18;
        c.fillPolygon({{cx, cy},
                       {cx + r * std::cos(a0), cy + r * std::sin(a0)},
                       {cx + r * std::cos(a1), cy + r * std::sin(a1)}},
                      base);
    }
    // Painted last so that the glow hides the point where the rays meet.
    c.radialGlow(cx, cy, h, h * 0.8f, {255, 255, 255, 90});
}

// Sliding paper doors. The caption's number picks the design (number / 2) and the side (odd: right),
// so the handle sits at the edge where the two doors meet.
void door(Canvas& c, const ManifestEntry& e, PaintContext&) {
    // An empty or non-numeric caption counts as 0, the left door of design 0. Caption 5 gives
    // design 2, right side.
    int n = std::atoi(e.caption.c_str());
    int design = n / 2;
    bool right = n % 2 == 1;
    Rgba paperColour = entryColour(e, {239, 230, 210, 255});
    Rgba wood{78, 52, 46, 255};
    static const Rgba motif[] = {{180, 160, 130, 255}, {46, 125, 50, 255},  {21, 101, 192, 255},
                                 {194, 24, 91, 255},   {201, 162, 39, 255}, {106, 27, 154, 255}};
    // The colour repeats after six designs and the shape below after three, so designs 1 and 4
    // both have flowers but in different colours.
    Rgba ink = motif[design % 6];
    float w = W(c), h = H(c);
    c.fill(paperColour);
    // The seed depends on the design and not on the side, so both doors of a pair, at the same
    // size, get the same pattern.
    Lcg rng(static_cast<uint32_t>(design * 7 + 1));
    for (int i = 0; i < 14; ++i) {
        // Position and size are drawn before the switch, so every motif uses three numbers
        // whatever its shape.
        float x = rng.range(0, w), y = rng.range(0, h), r = rng.range(w * 0.05f, w * 0.16f);
        switch (design % 3) {
        case 0:
            c.strokeEllipse(x, y, r, r, 3, ink.withAlpha(110));
            break;
        case 1:
            flowerShape(c, x, y, r, ink.withAlpha(120), ink.shade(0.6f).withAlpha(160));
            break;
        default:
            c.fillEllipse(x, y, r * 1.6f, r * 0.5f, ink.withAlpha(70));
            break;
        }
    }
    float frameW = std::max(8.0f, w * 0.04f);
    // The wooden frame goes on after the motifs to cover those that run over the edge.
    c.strokeRoundRect(0, 0, w, h, 0, frameW, wood);
    for (int i = 1; i < 4; ++i)
        c.fillRect(0, h * i / 4 - 2, w, 4, wood.withAlpha(120));
    // The right door has its handle near its left edge and the left door near its right edge, at
    // 12% of the width from where they meet.
    float hx = right ? w * 0.12f : w * 0.88f;
    c.fillEllipse(hx, h / 2, w * 0.045f, h * 0.035f, wood);
    // A smaller, darker ellipse inside the first makes the handle look recessed.
    c.fillEllipse(hx, h / 2, w * 0.03f, h * 0.024f, {30, 20, 15, 255});
}

void mask(Canvas& c, const ManifestEntry& e, PaintContext&) {
    // An alpha of 170 out of 255 hides two thirds of what lies beneath.
    c.fill(entryColour(e, {0, 0, 0, 255}).withAlpha(170));
}

void maskFade(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e, {0, 0, 0, 255});
    c.verticalGradient(0, 0, W(c), H(c), 0, base.withAlpha(200), base.withAlpha(0));
}

// The title's mask hangs from just below the logo, over the row of 新しく対局 and 続きから: its
// top stays clear so those buttons keep their colours, and the shade below rises softly and
// fades out again behind the opponents' plates.
void maskBelowMenu(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e, {0, 0, 0, 255});
    float w = W(c), h = H(c);
    float clearTo = h * 0.32f, darkest = h * 0.55f;
    // Both gradients have alpha 110 where they meet, so no seam shows. At a height of 1000 the top
    // 320 stay clear, the shade is deepest at 550 and it is gone again at the bottom.
    c.verticalGradient(0, clearTo, w, darkest - clearTo, 0, base.withAlpha(0), base.withAlpha(110));
    c.verticalGradient(0, darkest, w, h - darkest, 0, base.withAlpha(110), base.withAlpha(0));
}

// The match's veil darkens a band at its bottom; lowering it uncovers the player's hand.
void veil(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e, {0, 0, 0, 255});
    float w = W(c), h = H(c), band = h * 0.28f;
    // The upper 30% of the band is a ramp and the remaining 70% is flat, both at alpha 150 where
    // they join. With a height of 1000 the band starts at 720 and reaches full strength at 804.
    c.verticalGradient(0, h - band, w, band * 0.3f, 0, base.withAlpha(0), base.withAlpha(150));
    c.fillRect(0, h - band * 0.7f, w, band * 0.7f, base.withAlpha(150));
}

void glow(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    c.radialGlow(w / 2, h / 2, w / 2, h / 2, base.withAlpha(230));
    // Twelve spokes, 30 degrees apart, stop at 45% of the width and height, just short of the
    // edges.
    for (int i = 0; i < 12; ++i) {
        float a = i * kPi / 6;
        c.line(w / 2, h / 2, w / 2 + std::cos(a) * w * 0.45f, h / 2 + std::sin(a) * h * 0.45f, 3,
               base.shade(0.5f).withAlpha(90));
    }
}

void stain(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    // Seeding from the name gives each stain its own shape that stays the same from run to run.
    Lcg rng(hashName(e.name));
    // Nine blots at a low alpha of 40 overlap around the middle, so the stain is densest there and
    // thins out towards its uneven rim.
    for (int i = 0; i < 9; ++i)
        c.fillEllipse(rng.range(w * 0.25f, w * 0.75f), rng.range(h * 0.3f, h * 0.7f),
                      rng.range(w * 0.08f, w * 0.24f), rng.range(h * 0.1f, h * 0.28f), base.withAlpha(40));
}

void mountains(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    // Layers are painted from back to front, each starting 20% of the height lower, darker and
    // more opaque (alpha 200, 218, 236), so nearer ridges cover farther ones.
    for (int layer = 0; layer < 3; ++layer) {
        float top = h * (0.25f + 0.2f * layer);
        // The outline starts and ends at the bottom corners, which closes the shape below the
        // ridge.
        std::vector<Point> pts{{0, h}};
        for (int i = 0; i <= 8; ++i)
            pts.push_back({w * i / 8, top + (i % 2 ? h * 0.15f : 0.0f)});
        pts.push_back({w, h});
        c.fillPolygon(pts, base.shade(0.25f - 0.25f * layer).withAlpha(200 + 18 * layer));
    }
}

void waves(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c), r = w / 10;
    c.fillRect(0, h * 0.4f, w, h * 0.6f, base.shade(-0.3f).withAlpha(200));
    // Rows are half a radius apart, so they overlap like scales. The loops run one radius past the
    // edges so that the pattern isn't cut short there.
    for (float y = h * 0.4f; y < h + r; y += r * 0.5f)
        for (float x = std::fmod(y, r); x < w + r; x += r * 1.2f)
            for (int ring = 0; ring < 3; ++ring)
                c.strokeEllipse(x, y, r * (1 - ring * 0.3f), r * (1 - ring * 0.3f), 3, base.shade(0.4f));
}

void frame(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    Rgba base = entryColour(e);
    // The border is 5% of the shorter side but at least 8 px: 400 by 300 gives 15.
    float w = W(c), h = H(c), t = std::max(8.0f, std::min(w, h) * 0.05f);
    c.strokeRoundRect(0, 0, w, h, t, t, base);
    c.strokeRoundRect(t + 2, t + 2, w - 2 * t - 4, h - 2 * t - 4, t * 0.5f, 2, base.shade(0.5f));
    if (!e.caption.empty()) {
        // The badge exists only for entries with a caption. With t = 15, s is 45: the disc has a
        // radius of 31.5, and the text box of 63 is exactly the square around it.
        float s = t * 3;
        c.fillEllipse(w - s, s, s * 0.7f, s * 0.7f, {198, 40, 40, 255});
        TextStyle style;
        style.maxSizePx = static_cast<int>(s * 0.8f);
        ctx.fonts.draw(c, e.caption, w - s * 1.7f, s * 0.3f, s * 1.4f, s * 1.4f, style);
    }
}

void grid(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    for (int i = 1; i < 3; ++i) {
        // Subtracting 2 centres each 4 px bar on its third, so the nine fields come out even.
        c.fillRect(w * i / 3 - 2, 0, 4, h, base);
        c.fillRect(0, h * i / 3 - 2, w, 4, base);
    }
    c.strokeRoundRect(0, 0, w, h, 0, 4, base);
}

void cell(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    c.verticalGradient(0, 0, w, h, 0, base.shade(0.15f), base.shade(-0.3f));
    c.strokeRoundRect(2, 2, w - 4, h - 4, 4, 2, base.shade(0.4f));
    TextStyle s;
    // The caption takes a lighter shade of the cell's own colour, so it stays readable on any
    // entry colour without a separate setting.
    s.colour = base.shade(0.5f);
    s.maxSizePx = static_cast<int>(std::min(w, h) * 0.5f);
    ctx.fonts.draw(c, e.caption, 0, 0, w, h, s);
}

// Deliberately draws nothing: the look still needs a painter, and the canvas stays as it was
// handed over.
void clear(Canvas&, const ManifestEntry&, PaintContext&) {}

void line(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    for (int x = 0; x < c.width(); ++x) {
        // Measures closeness to the middle, 0 at the left edge and 1 at the centre. Tripled and
        // capped below, it makes the line fade in over the first sixth of its width and out over
        // the last: at a width of 300, column 50 is already opaque.
        float t = 1.0f - std::fabs(2.0f * x / w - 1.0f);
        c.fillRect(static_cast<float>(x), 0, 1, h,
                   base.withAlpha(static_cast<int>(255 * std::min(1.0f, t * 3))));
    }
}

void bar(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    c.verticalGradient(0, 0, w, h, h / 2, base.shade(0.4f), base.shade(-0.3f));
}

} // namespace assetgen::paint
