/*
 * Fits multi-line captions into a box and draws them onto a canvas. Fonts::draw splits the text,
 * lowers the size until the measured block fits, then renders lines in white and lets stamp tint
 * them through their alpha. Fonts come from get, which caches them by size and outline width, so
 * open must set the path before anything is drawn.
 */
#include "tools/assetgen/text.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace assetgen {

namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A trailing newline yields a final empty line, and empty text yields one empty line, so the
    // result is never empty.
    while (true) {
        size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Composites a rendered (white) line in `colour` onto the canvas.
void stamp(Canvas& canvas, SDL_Surface* rendered, int x, int y, Rgba colour) {
    // RGBA32 fixes the byte order in memory, so alpha is at offset 3 on any host. Rows are stepped
    // by pitch because they may be padded.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    for (int sy = 0; sy < rgba->h; ++sy) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + sy * rgba->pitch;
        for (int sx = 0; sx < rgba->w; ++sx) {
            uint8_t a = row[sx * 4 + 3];
            if (a) canvas.blend(x + sx, y + sy, colour, a / 255.0f);
        }
    }
    SDL_FreeSurface(rgba);
}

} // namespace

bool Fonts::open(const std::string& path) {
    std::ifstream probe(path, std::ios::binary);
    if (!probe) return false;
    _path = path;
    // The probe shows only that the file can be read; loading one size shows that it is a usable
    // font.
    return get(16, 0) != nullptr;
}

Fonts::~Fonts() {
    for (auto& [key, font] : _fonts)
        if (font) TTF_CloseFont(font);
}

TTF_Font* Fonts::get(int sizePx, int outlinePx) {
    auto key = std::make_pair(sizePx, outlinePx);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(_path.c_str(), sizePx);
    if (font) {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        TTF_SetFontOutline(font, outlinePx);
    }
    // A failed load is stored as null too, so it is not tried again.
    _fonts[key] = font;
    return font;
}

int Fonts::draw(Canvas& canvas, const std::string& text, float x, float y, float w, float h,
                const TextStyle& style) {
    if (text.empty()) return 0;
    std::vector<std::string> lines = splitLines(text);
    int size = std::max(6, style.maxSizePx);
    int outline = style.outline.a ? style.outlinePx : 0;
    auto measure = [&](int s, int& widest, int& total) {
        TTF_Font* font = get(s, 0);
        widest = 0;
        total = 0;
        if (!font) return;
        for (auto& line : lines) {
            int lw = 0, lh = 0;
            TTF_SizeUTF8(font, line.empty() ? " " : line.c_str(), &lw, &lh);
            widest = std::max(widest, lw + 2 * outline);
        }
        total = TTF_FontLineSkip(font) * static_cast<int>(lines.size()) + 2 * outline;
    };
    int widest = 0, total = 0;
    // The loop ends at 6 without measuring it, hence the second measure call. At 6 the text is
    // drawn even if it overflows the box.
    for (; size > 6; --size) {
        measure(size, widest, total);
        if (widest <= w && total <= h) break;
    }
    measure(size, widest, total);
    TTF_Font* font = get(size, 0);
    if (!font) return 0;
    int skip = TTF_FontLineSkip(font);
    float top = y + (h - total) * 0.5f + outline;
    for (size_t i = 0; i < lines.size(); ++i) {
        // A blank line draws nothing but keeps its height, since the row position comes from i.
        if (lines[i].empty()) continue;
        int lw = 0, lh = 0;
        TTF_SizeUTF8(font, lines[i].c_str(), &lw, &lh);
        float left = style.align == TextStyle::Align::Centre ? x + (w - lw) * 0.5f : x + outline;
        int lx = static_cast<int>(left), ly = static_cast<int>(top + skip * static_cast<float>(i));
        SDL_Color white{255, 255, 255, 255};
        if (outline) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(get(size, outline), lines[i].c_str(), white)) {
                // The outlined glyphs extend `outline` pixels further on each side, so shifting
                // them back centres them behind the fill drawn next.
                stamp(canvas, s, lx - outline, ly - outline, style.outline);
                SDL_FreeSurface(s);
            }
        }
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, lines[i].c_str(), white)) {
            stamp(canvas, s, lx, ly, style.colour);
            SDL_FreeSurface(s);
        }
    }
    return size;
}

} // namespace assetgen
