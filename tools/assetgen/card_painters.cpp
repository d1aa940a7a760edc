// Hanafuda cards: the month's colour and plant, the rank mark and the special subject.
#include <sstream>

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
    if (rank == "光") return {201, 162, 39, 255};
    if (rank == "種") return {46, 125, 50, 255};
    if (rank == "短") return {198, 40, 40, 255};
    return {120, 110, 100, 255};
}

void cardBase(Canvas& c, Rgba fill, Rgba border) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.fillRoundRect(0, 0, w, h, w * 0.08f, border);
    c.fillRoundRect(4, 4, w - 8, h - 8, w * 0.06f, fill);
}

void ribbon(Canvas& c, float cx, float cy, float w, float h, Rgba colour) {
    c.fillPolygon({{cx - w / 2, cy - h / 2},
                   {cx + w / 2, cy - h / 2 + 6},
                   {cx + w / 2, cy + h / 2},
                   {cx - w / 2, cy + h / 2 - 6}},
                  colour);
    c.line(cx - w / 2 + 3, cy - h / 2 + 8, cx + w / 2 - 3, cy - h / 2 + 14, 2, colour.shade(0.5f));
}

} // namespace

void card(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    CardCaption cap = parseCaption(e.caption);
    Rgba month = entryColour(e);
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    cardBase(c, kPaper, month);
    // The month band at the top: "1月" and the plant.
    c.fillRect(4, 4, w - 8, h * 0.2f, month);
    TextStyle band;
    band.outline = month.shade(-0.6f);
    band.outlinePx = 1;
    band.maxSizePx = static_cast<int>(h * 0.13f);
    ctx.fonts.draw(c, cap.month + "月 " + cap.plant, 6, 4, w - 12, h * 0.2f, band);

    float cx = w / 2, cy = h * 0.52f;
    TextStyle subject;
    subject.maxSizePx = static_cast<int>(h * 0.15f);
    if (cap.rank == "光") {
        c.fillEllipse(cx, cy, w * 0.3f, w * 0.3f, {211, 47, 47, 255});
        subject.outline = {120, 20, 20, 255};
        subject.outlinePx = 1;
        ctx.fonts.draw(c, cap.subject, cx - w * 0.3f, cy - w * 0.3f, w * 0.6f, w * 0.6f, subject);
    } else if (cap.rank == "種") {
        c.fillEllipse(cx, cy, w * 0.32f, w * 0.32f, month.shade(0.75f));
        c.strokeEllipse(cx, cy, w * 0.32f, w * 0.32f, 3, month);
        subject.colour = kInk;
        ctx.fonts.draw(c, cap.subject, cx - w * 0.3f, cy - w * 0.3f, w * 0.6f, w * 0.6f, subject);
    } else if (cap.rank == "短") {
        Rgba colour = cap.subject == "青短" ? Rgba{21, 101, 192, 255} : Rgba{211, 47, 47, 255};
        ribbon(c, cx, cy, w * 0.3f, h * 0.42f, colour);
        TextStyle small;
        small.colour = kInk;
        small.maxSizePx = static_cast<int>(h * 0.08f);
        ctx.fonts.draw(c, cap.subject, 6, cy + h * 0.21f, w - 12, h * 0.09f, small);
    } else {
        // Plain cards: the plant itself, drawn as leaves around its name.
        for (int i = 0; i < 3; ++i)
            c.fillEllipse(cx + (i - 1) * w * 0.22f, cy + (i == 1 ? -6.0f : 4.0f), w * 0.12f, h * 0.09f,
                          month.shade(0.35f).withAlpha(200));
        subject.colour = month.shade(-0.45f);
        ctx.fonts.draw(c, cap.plant, cx - w * 0.35f, cy - h * 0.12f, w * 0.7f, h * 0.24f, subject);
    }
    // The rank mark in the lower right corner.
    Rgba mark = rankColour(cap.rank);
    float r = w * 0.17f;
    c.fillEllipse(w - r - 7, h - r - 7, r, r, mark);
    TextStyle rank;
    rank.maxSizePx = static_cast<int>(r * 1.1f);
    ctx.fonts.draw(c, cap.rank, w - 2 * r - 7, h - 2 * r - 7, 2 * r, 2 * r, rank);
}

void cardBack(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    Rgba base = entryColour(e, {142, 27, 27, 255});
    Rgba gold{201, 162, 39, 255};
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    cardBase(c, base, base.shade(-0.4f));
    c.strokeRoundRect(9, 9, w - 18, h - 18, 6, 2, gold);
    // A lattice of small diamonds.
    for (float y = 18; y < h - 14; y += 14)
        for (float x = 18; x < w - 14; x += 14)
            c.fillPolygon({{x, y - 4}, {x + 4, y}, {x, y + 4}, {x - 4, y}}, base.shade(0.2f));
    c.fillEllipse(w / 2, h / 2, w * 0.26f, w * 0.26f, gold);
    c.fillEllipse(w / 2, h / 2, w * 0.22f, w * 0.22f, base.shade(-0.2f));
    TextStyle mark;
    mark.colour = gold;
    mark.maxSizePx = static_cast<int>(w * 0.3f);
    ctx.fonts.draw(c, e.caption, w * 0.25f, h / 2 - w * 0.25f, w * 0.5f, w * 0.5f, mark);
}

void cardWhite(Canvas& c, const ManifestEntry& e, PaintContext&) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.fillRoundRect(0, 0, w, h, w * 0.08f, entryColour(e, {255, 255, 255, 255}));
}

void cardBlack(Canvas& c, const ManifestEntry& e, PaintContext&) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.fillRoundRect(0, 0, w, h, w * 0.08f, entryColour(e, {0, 0, 0, 255}));
}

} // namespace assetgen::paint
