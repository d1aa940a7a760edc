// Per-season pictures: opponents and their items, drawn from the season's texts, and the help
// pages, drawn from theirs with the game's own card pictures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/log.h"
#include "match/round/card_table.h"
#include "tools/assetgen/help_page.h"
#include "tools/assetgen/painter_set.h"

namespace assetgen::paint {

namespace {


// One colour per opponent index, so a character's pictures and items belong together.
Rgba characterColour(int index) {
    static const Rgba palette[] = {{21, 101, 192, 255}, {85, 139, 47, 255},  {216, 67, 21, 255},
                                   {69, 90, 100, 255},  {123, 31, 162, 255}, {0, 105, 92, 255},
                                   {173, 20, 87, 255},  {249, 168, 37, 255}};
    // Negative indexes use the first colour and larger ones wrap round, so indexes 1 and 9 share a
    // colour.
    return palette[static_cast<size_t>(std::max(index, 0)) % 8];
}

// The first character of a UTF-8 string.
std::string firstGlyph(const std::string& text) {
    if (text.empty()) return "？";
    // The lead byte of a UTF-8 sequence tells its length: 光 starts with 0xE5, which falls in the
    // three-byte range. Cutting at one byte would leave an invalid fragment to draw.
    size_t len = 1;
    unsigned char lead = static_cast<unsigned char>(text[0]);
    if (lead >= 0xF0)
        len = 4;
    else if (lead >= 0xE0)
        len = 3;
    else if (lead >= 0xC0)
        len = 2;
    // The limit covers text that ends in the middle of a sequence.
    return text.substr(0, std::min(len, text.size()));
}

// Returns visible question marks for an unknown number, so a gap in the season's texts shows in
// the picture.
std::string characterName(const PaintContext& ctx, int no) {
    const Character* c = ctx.roster.character(no);
    return c ? c->name : "？？？";
}

TextStyle outlined(Rgba colour, Rgba outline, float size) {
    TextStyle s;
    s.colour = colour;
    s.outline = outline;
    // The outline grows with the type but never drops below one pixel: size 40 gives 2, and size
    // 10 gives 1.
    s.outlinePx = std::max(1, static_cast<int>(size / 16));
    s.maxSizePx = static_cast<int>(size);
    return s;
}

// Help pages: one type size for the text, one for the captions under the cards.
const Rgba kPagePaper{250, 243, 224, 255};
const Rgba kPageInk{50, 40, 35, 255};
// The heading band starts 6 px down and is 72 high, so it ends at 78 and leaves 14 px before the
// text starts at kPageTop.
constexpr float kPageBand = 72, kPageHeadingPx = 34;
// The left margin and width, with an equal margin at the right, add up to a page 600 px wide (36 +
// 528 + 36).
constexpr float kPageLeft = 36, kPageWidth = 528, kPageTop = 92;
constexpr int kPageBodyPx = 26;
constexpr float kPageLine = 38, kPageGap = 14;
constexpr int kCaptionPx = 21;
constexpr float kCaptionLine = 24;
constexpr float kCardGap = 12, kMaxCardWidth = 96, kRowGap = 10;
// A month row needs 100 for the label, 4 cards of 96 and 3 gaps of 12: 520 in all, which fits the
// 528 of kPageWidth. Check that sum before widening any of them.
constexpr float kMonthLabelWidth = 100;

TextStyle pageStyle(int sizePx, TextStyle::Align align = TextStyle::Align::Left) {
    TextStyle s;
    s.colour = kPageInk;
    s.maxSizePx = sizePx;
    s.align = align;
    return s;
}

// The game's word for a card's class.
const char* cardKindName(int id) {
    switch (match::cardRank(id)) {
    case match::kRankBright:
        return "光";
    case match::kRankTane:
        return "たね";
    case match::kRankTanzaku:
        return "短冊";
    default:
        return "かす";
    }
}

// The card's entry in the manifest: its picture, and its caption "1 松 光 鶴" (month, plant, rank,
// subject).
const ManifestEntry* cardEntry(const PaintContext& ctx, int id) {
    // The format must match the manifest's file names, with a month of two digits: month 1, index
    // 1 gives "card_01_1.png".
    char name[32];
    std::snprintf(name, sizeof name, "card_%02d_%d.png", match::cardMonth(id), match::cardIndex(id));
    return ctx.manifest ? ctx.manifest->find(name) : nullptr;
}

// Picks a word from the caption, counting from 0 and splitting on white space, so in "1 松 光 鶴"
// word 1 is 松 and word 3 is 鶴. A missing card or a caption that is too short gives an empty
// string.
std::string captionWord(const PaintContext& ctx, int id, size_t word) {
    const ManifestEntry* entry = cardEntry(ctx, id);
    if (!entry) return "";
    std::istringstream in(entry->caption);
    std::string text;
    for (size_t i = 0; i <= word && in >> text; ++i) {
        if (i == word) return text;
    }
    return "";
}

// What the card shows beyond its kind (鶴, 赤短, 盃), where it has something.
std::string subjectOf(const PaintContext& ctx, int id) {
    std::string subject = captionWord(ctx, id, 3);
    // Where the caption just repeats the kind as its subject, an empty string stops the same word
    // from appearing twice under the card.
    return subject == cardKindName(id) ? "" : subject;
}

// Keeps the 108 by 172 proportions of a card and rounds to whole pixels: a width of 96 gives
// 152.9, so 153.
float cardHeight(float width) {
    return std::round(width * 172.0f / 108.0f);
}

// The card's face as the game draws it, at this size.
void drawCard(Canvas& page, PaintContext& ctx, int id, float x, float y, float width) {
    const int cw = static_cast<int>(width), ch = static_cast<int>(cardHeight(width));
    const ManifestEntry* entry = cardEntry(ctx, id);
    // The card is painted on a canvas of its own because the card painter fills whatever canvas it
    // gets; the finished face is then copied to its place on the page.
    Canvas face(cw, ch);
    if (entry && face.valid()) {
        paint::card(face, *entry, ctx);
        page.draw(face, static_cast<int>(x), static_cast<int>(y));
    } else {
        // Without an entry or a usable canvas, an empty outline keeps the card's place, so the row
        // and its captions still line up.
        page.strokeRoundRect(x, y, width, static_cast<float>(ch), 6, 2, kPageInk);
    }
}

void captionLines(Canvas& c, PaintContext& ctx, const std::vector<std::string>& lines, float x, float y,
                  float width) {
    // Each text box reaches half a gap beyond the card on both sides, so a 96 px card gets 108 px
    // for its caption and neighbouring boxes meet without overlapping. An empty string still takes
    // up its line.
    for (size_t i = 0; i < lines.size(); ++i)
        ctx.fonts.draw(c, lines[i], x - kCardGap / 2, y + kCaptionLine * static_cast<float>(i), width + kCardGap,
                       kCaptionLine, pageStyle(kCaptionPx, TextStyle::Align::Centre));
}

// A row of cards, centred, each with its month, kind and subject below; returns its height.
float cardRow(Canvas& c, PaintContext& ctx, const std::vector<int>& ids, float y) {
    const float n = static_cast<float>(ids.size());
    // Cards shrink only when the row is full: five fit at the full 96 ((528 - 48) / 5), while
    // eight get 55 ((528 - 84) / 8 = 55.5, rounded down).
    const float width = std::min(kMaxCardWidth, std::floor((kPageWidth - (n - 1) * kCardGap) / n));
    const float height = cardHeight(width);
    // Half of the unused width goes on the left: three cards take 312, leaving 216, so the row
    // starts at 36 + 108 = 144.
    float x = kPageLeft + (kPageWidth - (n * width + (n - 1) * kCardGap)) / 2;
    for (int id : ids) {
        drawCard(c, ctx, id, x, y, width);
        captionLines(c, ctx, {std::to_string(match::cardMonth(id)) + "月", cardKindName(id), subjectOf(ctx, id)}, x,
                     y + height + 4, width);
        x += width + kCardGap;
    }
    // Must agree with what was drawn above, because the caller moves down by it. Three caption
    // lines are counted even when subjects are empty; full-size cards give 153 + 4 + 72 + 10 =
    // 239.
    return height + 4 + 3 * kCaptionLine + kRowGap;
}

// The chart row of one month: the month and its plant, then its four cards with kind and subject.
float monthRow(Canvas& c, PaintContext& ctx, int month, float y) {
    const float height = cardHeight(kMaxCardWidth);
    // A month's cards have consecutive ids starting at month * 10 + 1, so month 3 covers 31 to 34.
    const int first = month * 10 + 1;
    // The plant comes from the caption of the month's first card, so the manifest stays the only
    // place that names it.
    std::string label = std::to_string(month) + "月\n" + captionWord(ctx, first, 1);
    ctx.fonts.draw(c, label, kPageLeft, y, kMonthLabelWidth, height, pageStyle(kPageBodyPx, TextStyle::Align::Centre));
    float x = kPageLeft + kMonthLabelWidth;
    for (int id = first; id < first + 4; ++id) {
        drawCard(c, ctx, id, x, y, kMaxCardWidth);
        captionLines(c, ctx, {cardKindName(id), subjectOf(ctx, id)}, x, y + height + 4, kMaxCardWidth);
        x += kMaxCardWidth + kCardGap;
    }
    // Only two caption lines here, as the month stands in the label: 153 + 4 + 48 + 10 = 215.
    return height + 4 + 2 * kCaptionLine + kRowGap;
}

} // namespace

void portrait(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    int no = numberInName(e.name);
    // The last two digits are the opponent's index, so 101 and 201 both use colour 1. The name tag
    // and the large picture use the same rule and must stay in step with it.
    Rgba base = characterColour(no % 100);
    float w = W(c), h = H(c);
    c.fillEllipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, base.shade(0.55f));
    c.strokeEllipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, 4, base);
    figureShape(c, w / 2, h * 0.12f, h * 0.86f, base, {255, 224, 189, 255});
    // Painted after the figure so that it covers the top of the head.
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
    // An unknown character gives an empty text here, not the question marks the name pictures
    // show.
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
    // Here the tens digit is the opponent's index: item 115 gives 15 / 10 = 1, the same colour as
    // opponent 101.
    Rgba base = characterColour((no % 100) / 10);
    float w = W(c), h = H(c);
    c.verticalGradient(0, 0, w, h, 0, base.shade(0.6f), base.shade(0.1f));
    c.fillEllipse(w / 2, h * 0.42f, w * 0.3f, w * 0.3f, base.shade(-0.2f));
    std::string name = it ? it->name : "？";
    // The text box is a square of half the width centred on the disc, hence the step of a quarter
    // width up from the disc's centre at 0.42 of the height.
    ctx.fonts.draw(c, firstGlyph(name), w * 0.25f, h * 0.42f - w * 0.25f, w * 0.5f, w * 0.5f,
                   outlined({255, 255, 255, 255}, base.shade(-0.6f), w * 0.35f));
    ctx.fonts.draw(c, name, w * 0.05f, h * 0.76f, w * 0.9f, h * 0.2f,
                   outlined({255, 255, 255, 255}, base.shade(-0.6f), h * 0.12f));
}

void page(Canvas& c, const ManifestEntry& e, PaintContext& ctx) {
    // "help_2_3.jpg": guide 2, page 3.
    int guide = 0, number = 0;
    // A name that doesn't fit the pattern leaves zeros behind. Loaded pages have positive numbers,
    // so the lookup then finds nothing and the page shows only its file name as heading.
    std::sscanf(e.name.c_str(), "help_%d_%d", &guide, &number);
    const HelpPage* p = ctx.roster.helpPage(guide, number);
    float w = W(c);
    c.fill(kPagePaper);
    c.strokeRoundRect(6, 6, w - 12, H(c) - 12, 8, 4, {141, 110, 99, 255});
    c.fillRect(6, 6, w - 12, kPageBand, {93, 64, 55, 255});
    TextStyle heading = outlined({255, 255, 255, 255}, {0, 0, 0, 0}, kPageHeadingPx);
    ctx.fonts.draw(c, p ? p->heading : e.name, kPageLeft, 6, kPageWidth, kPageBand, heading);
    if (!p) return;

    std::vector<std::string> errors;
    // The top of the next block. Each case must add exactly the height it used, or later blocks
    // overlap or drift apart.
    float y = kPageTop;
    for (const HelpBlock& block : parseHelpBlocks(p->text, errors)) {
        switch (block.kind) {
        case HelpBlock::Kind::Gap:
            y += kPageGap;
            break;
        case HelpBlock::Kind::Text:
            // A drawn size below 26 means the line was shrunk to fit its box. Body text should
            // have one size throughout, so the line is logged for its author to shorten.
            if (ctx.fonts.draw(c, block.text, kPageLeft, y, kPageWidth, kPageLine, pageStyle(kPageBodyPx)) <
                kPageBodyPx)
                yume::log("assetgen: %s: too long for one line: %s", e.name.c_str(), block.text.c_str());
            y += kPageLine;
            break;
        case HelpBlock::Kind::Cards:
            y += cardRow(c, ctx, block.cards, y);
            break;
        case HelpBlock::Kind::Month:
            y += monthRow(c, ctx, block.month, y);
            break;
        }
    }
    // Problems in the text are only logged, and the blocks that could be parsed are still drawn.
    for (const std::string& error : errors)
        yume::log("assetgen: %s: %s", e.name.c_str(), error.c_str());
    // The 12 px keep the content clear of the border, which starts 6 px in and is 4 px thick.
    if (y > H(c) - 12) yume::log("assetgen: %s: more than the page holds", e.name.c_str());
}

} // namespace assetgen::paint
