// Per-season pictures: opponents, their items and the help pages, drawn from the season's texts.
#include <algorithm>
#include <cstdio>

#include "tools/assetgen/painter_set.h"

namespace assetgen::paint {

namespace {


// One colour per opponent index, so a character's pictures and items belong together.
Rgba characterColour(int index) {
    static const Rgba palette[] = {{21, 101, 192, 255}, {85, 139, 47, 255},  {216, 67, 21, 255},
                                   {69, 90, 100, 255},  {123, 31, 162, 255}, {0, 105, 92, 255},
                                   {173, 20, 87, 255},  {249, 168, 37, 255}};
    return palette[static_cast<size_t>(std::max(index, 0)) % 8];
}

// The first character of a UTF-8 string.
std::string firstGlyph(const std::string& text) {
    if (text.empty()) return "？";
    size_t len = 1;
    unsigned char lead = static_cast<unsigned char>(text[0]);
    if (lead >= 0xF0)
        len = 4;
    else if (lead >= 0xE0)
        len = 3;
    else if (lead >= 0xC0)
        len = 2;
    return text.substr(0, std::min(len, text.size()));
}

std::string characterName(const PaintContext& ctx, int no) {
    const Character* c = ctx.roster.character(no);
    return c ? c->name : "？？？";
}

TextStyle outlined(Rgba colour, Rgba outline, float size) {
    TextStyle s;
    s.colour = colour;
    s.outline = outline;
    s.outlinePx = std::max(1, static_cast<int>(size / 16));
    s.maxSizePx = static_cast<int>(size);
    return s;
}

} // namespace

void portrait(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    int no = numberInName(e.name);
    Rgba base = characterColour(no % 100);
    float w = W(c), h = H(c);
    c.fillEllipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, base.shade(0.55f));
    c.strokeEllipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, 4, base);
    figureShape(c, w / 2, h * 0.12f, h * 0.86f, base, {255, 224, 189, 255});
    c.fillEllipse(w / 2, h * 0.2f, h * 0.13f, h * 0.08f, {40, 30, 25, 255}); // hair
    ctx.fonts.draw(c, firstGlyph(characterName(ctx, no)), w * 0.3f, h * 0.55f, w * 0.4f, h * 0.35f,
                   outlined({255, 255, 255, 255}, base.shade(-0.5f), h * 0.25f));
}

void nametag(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    int no = numberInName(e.name);
    float w = W(c), h = H(c);
    TextStyle s = outlined({255, 255, 255, 255}, characterColour(no % 100).shade(-0.5f), h * 0.8f);
    s.align = TextStyle::Align::Left;
    ctx.fonts.draw(c, characterName(ctx, no), 0, 0, w, h, s);
}

void profile(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    int no = numberInName(e.name);
    const Character* ch = ctx.roster.character(no);
    float w = W(c), h = H(c);
    TextStyle s = outlined({255, 241, 118, 255}, {0, 0, 0, 220}, h * 0.7f);
    s.align = TextStyle::Align::Left;
    ctx.fonts.draw(c, ch ? ch->profile : "", 0, 0, w, h, s);
}

void picture(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    int no = numberInName(e.name);
    Rgba base = characterColour(no % 100);
    float w = W(c), h = H(c);
    c.verticalGradient(0, 0, w, h, 0, base.shade(0.5f), base.shade(-0.4f));
    c.fillEllipse(w / 2, h * 0.35f, w * 0.4f, w * 0.4f, {255, 255, 255, 70});
    figureShape(c, w / 2, h * 0.1f, h * 0.8f, base.shade(-0.2f), {255, 224, 189, 255});
    ctx.fonts.draw(c, characterName(ctx, no), w * 0.05f, h * 0.82f, w * 0.9f, h * 0.14f,
                   outlined({255, 255, 255, 255}, base.shade(-0.6f), h * 0.1f));
}

void item(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    int no = numberInName(e.name);
    const Item* it = ctx.roster.item(no);
    Rgba base = characterColour((no % 100) / 10);
    float w = W(c), h = H(c);
    c.verticalGradient(0, 0, w, h, 0, base.shade(0.6f), base.shade(0.1f));
    c.fillEllipse(w / 2, h * 0.42f, w * 0.3f, w * 0.3f, base.shade(-0.2f));
    std::string name = it ? it->name : "？";
    ctx.fonts.draw(c, firstGlyph(name), w * 0.25f, h * 0.42f - w * 0.25f, w * 0.5f, w * 0.5f,
                   outlined({255, 255, 255, 255}, base.shade(-0.6f), w * 0.35f));
    ctx.fonts.draw(c, name, w * 0.05f, h * 0.76f, w * 0.9f, h * 0.2f,
                   outlined({255, 255, 255, 255}, base.shade(-0.6f), h * 0.12f));
}

void page(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    // "help_2_3.jpg": guide 2, page 3.
    int guide = 0, number = 0;
    std::sscanf(e.name.c_str(), "help_%d_%d", &guide, &number);
    const HelpPage* p = ctx.roster.helpPage(guide, number);
    float w = W(c), h = H(c);
    c.fill({250, 243, 224, 255});
    c.strokeRoundRect(6, 6, w - 12, h - 12, 8, 4, {141, 110, 99, 255});
    c.fillRect(6, 6, w - 12, h * 0.12f, {93, 64, 55, 255});
    ctx.fonts.draw(c, p ? p->heading : e.name, 16, 6, w - 32, h * 0.12f,
                   outlined({255, 255, 255, 255}, {0, 0, 0, 0}, h * 0.06f));
    TextStyle body;
    body.colour = {50, 40, 35, 255};
    body.maxSizePx = static_cast<int>(h * 0.045f);
    ctx.fonts.draw(c, p ? p->text : "", w * 0.07f, h * 0.16f, w * 0.86f, h * 0.7f, body);
    TextStyle foot = body;
    foot.maxSizePx = static_cast<int>(h * 0.035f);
    ctx.fonts.draw(c, std::to_string(number), 0, h * 0.9f, w, h * 0.07f, foot);
}

} // namespace assetgen::paint
