#pragma once
// TrueType fonts and the layout of text into lines by real font metrics.
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace yume {

class FontCache {
public:
    static FontCache& shared();
    // `file` empty or not found: the default Japanese font. Null only when no font can be opened.
    TTF_Font* get(const std::string& file, int pixelSize);
    std::string resolve(const std::string& file) const;
    ~FontCache();

private:
    struct Entry {
        std::string path;
        int size;
        TTF_Font* font;
    };
    std::vector<Entry> _fonts;
    bool _initialised = false;
};

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<float> widths; // points
    float lineHeight = 0;      // points
    Size size;                 // points: the widest line by the number of lines
};

// Lines broken at newlines and, when `boxWidth` > 0, wherever the next character would overflow
// the box (at a space when the line has one, else between characters, as Japanese text wraps).
TextLayout layoutText(const std::string& text, const std::string& fontFile, float fontSize, float boxWidth,
                      float contentScale);

} // namespace yume
