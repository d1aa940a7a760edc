// The browser's font system: stb_truetype over the same font file the desktop reads.
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/assets/font_face.h"
#include "engine/core/utf8.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace yume {

// info keeps pointing into the bytes given to openFontFace(), so those must outlive the face.
// scale turns font units into pixels.
struct FontFace {
    stbtt_fontinfo info{};
    float scale = 1;
    int ascent = 0, descent = 0, lineGap = 0; // pixels
};

bool startFontSystem() { return true; }
void stopFontSystem() {}

FontFace* openFontFace(std::string_view bytes, int pixelSize) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Index 0 takes the first font of a collection; bytes of no known font format give a negative
    // offset.
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0) return nullptr;
    auto* face = new FontFace;
    if (!stbtt_InitFont(&face->info, data, offset)) {
        delete face;
        return nullptr;
    }
    // A point size as FreeType takes it: the em square, not ascent to descent.
    face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    // Descent is negative in font units, so it is negated into a height below the baseline. At
    // scale 0.024, ascent 880 gives 21.12, rounded up to 22, and descent -120 gives 2.88, rounded
    // up to 3; rounding down could cut off glyph edges.
    face->ascent = static_cast<int>(std::ceil(ascent * face->scale));
    face->descent = static_cast<int>(std::ceil(-descent * face->scale));
    face->lineGap = static_cast<int>(std::lround(gap * face->scale));
    return face;
}

void closeFontFace(FontFace* face) { delete face; }

int fontLineSkip(FontFace* face) { return face->ascent + face->descent + face->lineGap; }

namespace {

std::vector<int> codePoints(const std::string& text) {
    std::vector<int> out;
    for (size_t i = 0; i < text.size();) {
        const utf8::Decoded d = utf8::decode(text, i);
        i += d.length;
        // A malformed sequence becomes U+FFFD, the replacement character, so the rest of the text
        // still draws.
        out.push_back(d.valid ? static_cast<int>(d.codePoint) : 0xFFFD);
    }
    return out;
}

// Pen positions in pixels, with the advance rounded per glyph as the desktop's renderer does.
std::vector<int> penPositions(const FontFace& face, const std::vector<int>& cps, int& width) {
    std::vector<int> pens;
    int pen = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        pens.push_back(pen);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&face.info, cps[i], &advance, &bearing);
        // Rounding each step keeps the pens on whole pixels: at 12.48 pixels a glyph, three glyphs
        // advance 36, not 37.
        pen += static_cast<int>(std::lround(advance * face.scale));
        if (i + 1 < cps.size())
            pen += static_cast<int>(std::lround(stbtt_GetCodepointKernAdvance(&face.info, cps[i], cps[i + 1]) * face.scale));
    }
    width = pen;
    return pens;
}

} // namespace

bool measureText(FontFace* face, const std::string& text, int& width) {
    // The same pen walk as in renderTextLine(), so both agree on the width; empty text measures 0,
    // though its image is 1 pixel wide.
    penPositions(*face, codePoints(text), width);
    return true;
}

PixelImage* renderTextLine(FontFace* face, const std::string& text) {
    const std::vector<int> cps = codePoints(text);
    int width = 0;
    const std::vector<int> pens = penPositions(*face, cps, width);
    const int height = fontLineSkip(face);
    PixelImage* line = createPixelImage(std::max(1, width), std::max(1, height));
    if (!line) return nullptr;
    std::vector<unsigned char> coverage;
    for (size_t i = 0; i < cps.size(); ++i) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&face->info, cps[i], face->scale, face->scale, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        // Glyphs without ink, such as a space, draw nothing; their advance is already in the pens.
        if (gw <= 0 || gh <= 0) continue;
        coverage.assign(static_cast<size_t>(gw) * gh, 0);
        stbtt_MakeCodepointBitmap(&face->info, coverage.data(), gw, gh, gw, face->scale, face->scale, cps[i]);
        // y0 is measured from the baseline and is negative above it: with ascent 22 and y0 -17,
        // the glyph starts at row 5. x0 can be negative too, hence the clipping below.
        const int left = pens[i] + x0, top = face->ascent + y0;
        for (int y = 0; y < gh; ++y) {
            const int ty = top + y;
            if (ty < 0 || ty >= line->h) continue;
            auto* row = static_cast<uint8_t*>(line->pixels) + static_cast<size_t>(ty) * line->pitch;
            for (int x = 0; x < gw; ++x) {
                const int tx = left + x;
                if (tx < 0 || tx >= line->w) continue;
                uint8_t& alpha = row[tx * 4 + 3];
                // Neighbouring glyph boxes can overlap, so the larger coverage wins; plain
                // assignment would let one glyph's empty corner erase another's ink.
                alpha = std::max(alpha, coverage[static_cast<size_t>(y) * gw + x]);
            }
        }
    }
    return line;
}

} // namespace yume
