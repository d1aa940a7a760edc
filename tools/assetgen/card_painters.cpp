// Hanafuda cards: the artwork of content/cards/ with a readable index over it.
#include <sstream>

#include "engine/core/log.h"
#include "tools/assetgen/painter_set.h"

namespace assetgen::paint {

namespace {

const Rgba kPaper{251, 245, 230, 255};
const Rgba kInk{40, 30, 25, 255};

struct CardCaption {
    std::string month, plant, rank, subject;
};

// "1 松 光 鶴": month, plant, rank (光 / 種 / 短 / カス), then the subject if the card has one.
CardCaption parseCaption(const std::string& caption) {
    std::istringstream in(caption);
    CardCaption c;
    in >> c.month >> c.plant >> c.rank >> c.subject;
    return c;
}

Rgba rankColour(const std::string& rank) {
    if (rank == "光") return {196, 142, 16, 255};
    if (rank == "種") return {36, 112, 48, 255};
    if (rank == "短") return {190, 32, 38, 255};
    return {104, 96, 88, 255};
}

float cornerRadius(const Canvas& c) {
    return W(c) * 0.08f;
}

// Without its artwork a picture still shows what it is: the caption on plain card.
void plainCard(Canvas& c, const ManifestEntry& e, PaintContext& ctx, Rgba fill, Rgba text) {
    float w = W(c), h = H(c);
    c.fillRoundRect(0, 0, w, h, cornerRadius(c), fill.shade(-0.5f));
    c.fillRoundRect(w * 0.04f, w * 0.04f, w * 0.92f, h - w * 0.08f, cornerRadius(c) * 0.75f, fill);
    TextStyle style;
    style.colour = text;
    style.maxSizePx = static_cast<int>(h * 0.14f);
    ctx.fonts.draw(c, e.caption, w * 0.1f, h * 0.3f, w * 0.8f, h * 0.4f, style);
}

void drawArt(Canvas& c, const ManifestEntry& e, PaintContext& ctx, Rgba fill, Rgba text) {
    if (ctx.cardArt.render(c, e.name)) return;
    yume::log("assetgen: %s: no artwork, drawn plain", e.name.c_str());
    plainCard(c, e, ctx, fill, text);
}

// The month and the kind, in a narrow column at each top corner: one of them stays in sight
// whichever way the neighbouring cards overlap this one.
void cornerIndex(Canvas& c, const CardCaption& cap, PaintContext& ctx) {
    float w = W(c), h = H(c);
    float columnW = w * 0.26f, margin = w * 0.04f;
    float numberH = h * 0.135f, chipH = h * 0.1f;
    TextStyle number;
    number.colour = kInk;
    number.outline = kInk;
    number.outlinePx = h >= 120 ? 1 : 0;
    number.maxSizePx = static_cast<int>(numberH * 1.05f);
    TextStyle kind;
    kind.colour = {255, 255, 255, 255};
    kind.maxSizePx = static_cast<int>(chipH * 0.85f);
    Rgba chip = rankColour(cap.rank);
    for (float x : {margin, w - margin - columnW}) {
        float y = margin;
        c.fillRoundRect(x, y, columnW, numberH + chipH + 2, columnW * 0.2f, kPaper.withAlpha(240));
        c.strokeRoundRect(x, y, columnW, numberH + chipH + 2, columnW * 0.2f, 1, kInk.withAlpha(150));
        ctx.fonts.draw(c, cap.month, x, y + 1, columnW, numberH, number);
        c.fillRoundRect(x + 1, y + numberH, columnW - 2, chipH + 1, columnW * 0.18f, chip);
        ctx.fonts.draw(c, cap.rank, x + 1, y + numberH, columnW - 2, chipH + 1, kind);
    }
}

} // namespace

void card(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    drawArt(c, e, ctx, kPaper, kInk);
    cornerIndex(c, parseCaption(e.caption), ctx);
}

void cardBack(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    drawArt(c, e, ctx, entryColour(e, {142, 27, 27, 255}), {201, 162, 39, 255});
}

void cardWhite(Canvas& c, const ManifestEntry& e, PaintContext&) {
    c.fillRoundRect(0, 0, W(c), H(c), cornerRadius(c), entryColour(e, {255, 255, 255, 255}));
}

void cardBlack(Canvas& c, const ManifestEntry& e, PaintContext&) {
    c.fillRoundRect(0, 0, W(c), H(c), cornerRadius(c), entryColour(e, {0, 0, 0, 255}));
}

} // namespace assetgen::paint
