// Buttons, plates, badges, headings and caption images.
#include <algorithm>

#include "tools/assetgen/painter_set.h"

namespace assetgen::paint {

namespace {


// `height` is the largest font size to try, and Fonts::draw may go lower. The outline is a 24th of
// it but at least 1 px: 48 gives 2. It follows the requested size, not the size finally used, and
// an outline colour with alpha 0 turns it off.
TextStyle captionStyle(Rgba colour, Rgba outline, float height) {
    TextStyle s;
    s.colour = colour;
    s.outline = outline;
    s.outlinePx = std::max(1, static_cast<int>(height / 24));
    s.maxSizePx = static_cast<int>(height);
    return s;
}

enum class ButtonState { Normal, Pressed, Disabled };

// Draws the three button states on one geometry, so swapping their images does not make the
// outline jump in size. The face takes 90% of the height; the rest leaves room for the shadow and
// for sinking.
void buttonShape(Canvas& c, const ManifestEntry& e, PaintContext& ctx, ButtonState state) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    float r = h * 0.3f;
    float rim = std::max(2.0f, h * 0.04f);
    if (state == ButtonState::Disabled) {
        // Flat, see-through and without shadow or shine: nothing about it invites a tap, whatever
        // lies behind it.
        Rgba face = base.grey().shade(-0.35f).withAlpha(150);
        // The 6% offset puts the face where a pressed button's would be, and the caption box below
        // starts 6% further down to match.
        c.fillRoundRect(1, 1 + h * 0.06f, w - 2, h * 0.9f - 2, r, face);
        c.strokeRoundRect(1, 1 + h * 0.06f, w - 2, h * 0.9f - 2, r, rim, {150, 150, 150, 170});
        ctx.fonts.draw(c, e.caption, w * 0.06f, h * 0.12f, w * 0.88f, h * 0.78f,
                       captionStyle({165, 165, 165, 255}, {0, 0, 0, 0}, h * 0.5f));
        return;
    }
    bool pressed = state == ButtonState::Pressed;
    // With h = 100 the normal face spans 1 to 89 and the pressed one 7 to 95. The shadow stays at
    // 8 to 100, so pressing shrinks its visible edge from 11 px to 5.
    float sink = pressed ? h * 0.06f : 0.0f;
    // Drop shadow, face, a light rim that stands out on dark backgrounds, and the shine; a pressed
    // button sits lower and darker, without the shine.
    c.fillRoundRect(0, h * 0.08f, w, h * 0.92f, r, {0, 0, 0, 150});
    // Pressing also turns the gradient round: the top becomes the darker end, which makes the face
    // look pushed in.
    Rgba top = pressed ? base.shade(-0.35f) : base.shade(0.35f);
    Rgba bottom = pressed ? base.shade(-0.15f) : base.shade(-0.1f);
    c.verticalGradient(1, 1 + sink, w - 2, h * 0.9f - 2, r, top, bottom);
    c.strokeRoundRect(1, 1 + sink, w - 2, h * 0.9f - 2, r, rim, pressed ? base.shade(-0.5f) : base.shade(0.6f));
    if (!pressed) c.fillRoundRect(w * 0.06f, h * 0.08f, w * 0.88f, h * 0.22f, r * 0.6f, {255, 255, 255, 80});
    // The caption moves down by the same `sink` as the face and is drawn last, so the shine does
    // not cover it.
    ctx.fonts.draw(c, e.caption, w * 0.06f, sink + h * 0.06f, w * 0.88f, h * 0.78f,
                   captionStyle({255, 255, 255, 255}, base.shade(-0.65f), h * 0.5f));
}

// The box, tick and caption position are scaled from the height alone, so a wider canvas only
// gives the caption more room.
void toggle(Canvas& c, const ManifestEntry& e, PaintContext& ctx, bool on) {
    float w = W(c), h = H(c);
    float box = h * 0.8f;
    Rgba colour = entryColour(e, {255, 255, 255, 255});
    c.fillRoundRect(h * 0.1f, h * 0.1f, box, box, box * 0.15f, {0, 0, 0, 140});
    c.strokeRoundRect(h * 0.1f, h * 0.1f, box, box, box * 0.15f, 2, colour);
    if (on) {
        // The two strokes meet at (0.45h, 0.72h) to form a tick, and stay inside the box, which
        // spans 0.1h to 0.9h.
        c.line(h * 0.25f, h * 0.5f, h * 0.45f, h * 0.72f, 3, {255, 82, 82, 255});
        c.line(h * 0.45f, h * 0.72f, h * 0.8f, h * 0.22f, 3, {255, 82, 82, 255});
    }
    TextStyle s = captionStyle(colour, {0, 0, 0, 200}, h * 0.7f);
    s.align = TextStyle::Align::Left;
    // The caption starts 0.2h right of the box and leaves 0.1h at the far edge: 200 by 40 gives a
    // text box from 44 to 196. The canvas must be wider than 1.2h, or no text width remains.
    ctx.fonts.draw(c, e.caption, h * 1.1f, 0, w - h * 1.2f, h, s);
}

} // namespace

void button(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    buttonShape(c, e, ctx, ButtonState::Normal);
}
void buttonPressed(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    buttonShape(c, e, ctx, ButtonState::Pressed);
}
void buttonDisabled(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    buttonShape(c, e, ctx, ButtonState::Disabled);
}
void toggleOff(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    toggle(c, e, ctx, false);
}
void toggleOn(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    toggle(c, e, ctx, true);
}

void plate(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    c.fillRoundRect(0, 0, w, h, h * 0.12f, base.withAlpha(230));
    // The rim contrasts with the face: a base whose grey level is above 128 gets a darker rim,
    // others a lighter one.
    c.strokeRoundRect(2, 2, w - 4, h - 4, h * 0.1f, 2, base.shade(base.grey().r > 128 ? -0.4f : 0.4f));
}

void level(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    // The shadow is 2 px lower and 2 px wider on each side than the disc, so it shows as a thin
    // edge below it.
    c.fillEllipse(w / 2, h / 2 + 2, w / 2 - 1, h / 2 - 3, {0, 0, 0, 110});
    c.fillEllipse(w / 2, h / 2, w / 2 - 3, h / 2 - 3, base);
    c.strokeEllipse(w / 2, h / 2, w / 2 - 3, h / 2 - 3, 4, {255, 224, 130, 255});
    ctx.fonts.draw(c, e.caption, w * 0.12f, h * 0.2f, w * 0.76f, h * 0.6f,
                   captionStyle({255, 255, 255, 255}, base.shade(-0.6f), h * 0.3f));
}

void lock(Canvas& c, const ManifestEntry& e, PaintContext&) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    c.fillEllipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, {0, 0, 0, 150});
    // Shackle, then the body of the padlock with its keyhole.
    c.strokeEllipse(w / 2, h * 0.42f, w * 0.17f, h * 0.19f, w * 0.06f, base);
    // The body starts at the height of the shackle's centre and is painted over it, so only the
    // ring's upper half stays visible.
    c.fillRoundRect(w * 0.28f, h * 0.42f, w * 0.44f, h * 0.34f, w * 0.05f, base);
    // Both radii use w, so the keyhole stays round on a canvas that is not square.
    c.fillEllipse(w / 2, h * 0.55f, w * 0.05f, w * 0.05f, {40, 40, 40, 255});
    c.fillRect(w / 2 - w * 0.02f, h * 0.55f, w * 0.04f, h * 0.12f, {40, 40, 40, 255});
}

void badge(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    // A corner radius of half the height gives round ends, and a full circle when the canvas is
    // square.
    c.fillRoundRect(0, 0, w, h, h / 2, base);
    c.strokeRoundRect(0, 0, w, h, h / 2, 2, {255, 255, 255, 255});
    ctx.fonts.draw(c, e.caption, 4, 0, w - 8, h,
                   captionStyle({255, 255, 255, 255}, base.shade(-0.5f), h * 0.7f));
}

void balloon(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    Rgba base = entryColour(e, {255, 255, 255, 255});
    float w = W(c), h = H(c);
    float body = h * 0.75f;
    c.fillRoundRect(0, 0, w, body, body * 0.4f, base);
    // The tail starts 1 px inside the body so that no seam shows between them, and its tip reaches
    // the bottom edge. The caption is laid out in the body only, so it stays clear of the tail.
    c.fillPolygon({{w * 0.42f, body - 1}, {w * 0.58f, body - 1}, {w * 0.5f, h}}, base);
    ctx.fonts.draw(c, e.caption, 4, 0, w - 8, body,
                   captionStyle({211, 47, 47, 255}, {0, 0, 0, 0}, body * 0.7f));
}

void heading(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    Rgba base = entryColour(e);
    Rgba gold{201, 162, 39, 255};
    float w = W(c), h = H(c);
    c.verticalGradient(0, 0, w, h, 0, base.shade(0.2f), base.shade(-0.3f));
    c.fillRect(0, h * 0.08f, w, 2, gold);
    // Subtracting the line's own thickness mirrors the upper line: with h = 100 they cover 8 to 10
    // and 90 to 92.
    c.fillRect(0, h * 0.92f - 2, w, 2, gold);
    ctx.fonts.draw(c, e.caption, w * 0.05f, 0, w * 0.9f, h,
                   captionStyle({255, 255, 255, 255}, {0, 0, 0, 200}, h * 0.6f));
}

void strip(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    c.verticalGradient(0, h * 0.1f, w, h * 0.8f, 0, base.shade(0.15f), base.shade(-0.25f));
    // A row of overlapping wave arcs along the band.
    for (float x = 0; x <= w; x += h * 0.5f)
        c.strokeEllipse(x, h * 0.9f, h * 0.3f, h * 0.3f, 2, base.shade(0.45f).withAlpha(160));
    // The gold edges come after the arcs, so the arcs do not cut across them.
    c.fillRect(0, h * 0.1f, w, 3, {201, 162, 39, 255});
    c.fillRect(0, h * 0.9f - 3, w, 3, {201, 162, 39, 255});
    ctx.fonts.draw(c, e.caption, w * 0.2f, h * 0.1f, w * 0.6f, h * 0.7f,
                   captionStyle({255, 236, 179, 255}, {0, 0, 0, 180}, h * 0.45f));
}

void logo(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    c.radialGlow(w / 2, h / 2, w / 2, h / 2, {255, 255, 255, 120});
    ctx.fonts.draw(c, e.caption, 0, 0, w, h, captionStyle(base, {255, 255, 255, 255}, h * 0.42f));
}

void text(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    float w = W(c), h = H(c);
    // Dividing the height by the line count gives a starting size near the final one: two lines at
    // h = 100 start from 40 px, and Fonts::draw shrinks further if the widest line needs it.
    int lines = 1 + static_cast<int>(std::count(e.caption.begin(), e.caption.end(), '\n'));
    ctx.fonts.draw(c, e.caption, 0, 0, w, h,
                   captionStyle(entryColour(e, {255, 255, 255, 255}), {0, 0, 0, 200},
                                h * 0.8f / static_cast<float>(lines)));
}

void title(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    Rgba ink = entryColour(e, {255, 213, 79, 255});
    float w = W(c), h = H(c);
    c.fillRoundRect(0, h * 0.15f, w, h * 0.7f, h * 0.2f, {0, 0, 0, 150});
    c.strokeRoundRect(0, h * 0.15f, w, h * 0.7f, h * 0.2f, 3, ink);
    TextStyle s = captionStyle(ink, {90, 20, 20, 255}, h * 0.6f);
    // Replaces captionStyle's outline with a heavier one taken from the full canvas height: 90 px
    // gives 3, where the default would be 54 / 24, cut to 2.
    s.outlinePx = std::max(2, c.height() / 30);
    ctx.fonts.draw(c, e.caption, w * 0.04f, 0, w * 0.92f, h, s);
}

void digit(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    float w = W(c), h = H(c);
    TextStyle s = captionStyle(entryColour(e), {60, 30, 0, 255}, h);
    // A constant outline, so its weight does not change with the height of the digit image.
    s.outlinePx = 2;
    ctx.fonts.draw(c, e.caption, 0, 0, w, h, s);
}

void notice(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    c.verticalGradient(0, 0, w, h, 0, {62, 39, 35, 255}, {33, 20, 18, 255});
    // The frames are inset by fixed pixels, 6 and 14 a side, so the canvas has to be more than 28
    // px in both directions.
    c.strokeRoundRect(6, 6, w - 12, h - 12, 10, 4, base);
    c.strokeRoundRect(14, 14, w - 28, h - 28, 8, 1, base.shade(0.4f));
    // The heading takes the top band; the game lays its own parts over the rest.
    ctx.fonts.draw(c, e.caption, w * 0.08f, h * 0.04f, w * 0.84f, h * 0.3f,
                   captionStyle({255, 255, 255, 255}, base.shade(-0.5f), h * 0.12f));
}

void dummy(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    Rgba base = entryColour(e);
    float w = W(c), h = H(c);
    c.fill(base.shade(0.5f));
    // Each stripe climbs from the bottom edge to the top while moving right by h, so starting at
    // -h is what fills the left side; starting at 0 would leave a bare triangle there.
    for (float x = -h; x < w; x += 16)
        c.line(x, h, x + h, 0, 4, base.shade(0.3f));
    // Painted after the stripes so that their ends do not break the border.
    c.strokeRoundRect(1, 1, w - 2, h - 2, 0, 2, base);
    ctx.fonts.draw(c, e.caption, 0, 0, w, h, captionStyle({255, 255, 255, 255}, base.shade(-0.4f), h * 0.5f));
}

} // namespace assetgen::paint
