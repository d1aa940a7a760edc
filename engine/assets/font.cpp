#include "engine/assets/font.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/services/files.h"

namespace yume {

namespace {
const char* const kFallbackFonts[] = {
    YUME_DEFAULT_FONT,
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Shaping text is the costly part of a label; counters and status lines repeat the same strings,
// so widths are remembered per font.
float measure(TTF_Font* font, const std::string& s, float scale) {
    if (s.empty()) return 0;
    static std::unordered_map<const TTF_Font*, std::unordered_map<std::string, int>> widths;
    auto& known = widths[font];
    auto it = known.find(s);
    if (it == known.end()) {
        // Wrapping measures every prefix of a paragraph, so the limit leaves room for those
        // besides the counters and captions that come back every round.
        if (known.size() > 32768) known.clear();
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) w = 0;
        it = known.emplace(s, w).first;
    }
    return static_cast<float>(it->second) / scale;
}
} // namespace

FontCache& FontCache::shared() {
    static FontCache instance;
    return instance;
}

FontCache::~FontCache() {
    for (auto& e : _fonts) TTF_CloseFont(e.font);
    if (_initialised) TTF_Quit();
}

std::string FontCache::resolve(const std::string& file) const {
    if (!file.empty()) {
        std::string path = FileUtils::shared().fullPathForFilename(file);
        if (!path.empty()) return path;
    }
    for (const char* candidate : kFallbackFonts)
        if (FileUtils::shared().isFileExist(candidate)) return candidate;
    return {};
}

TTF_Font* FontCache::get(const std::string& file, int pixelSize) {
    if (!_initialised) {
        if (TTF_Init() != 0) {
            log("#### font system unavailable: %s", TTF_GetError());
            return nullptr;
        }
        _initialised = true;
    }
    std::string path = resolve(file);
    pixelSize = std::max(1, pixelSize);
    for (auto& e : _fonts)
        if (e.path == path && e.size == pixelSize) return e.font;
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        log("#### cannot open font %s", file.c_str());
        return nullptr;
    }
    _fonts.push_back({path, pixelSize, font});
    return font;
}

namespace {

// Breaks one paragraph into lines no wider than `boxWidth`: at the last space of the line when it
// has one, else between characters, as Japanese text wraps.
std::vector<std::string> wrapParagraph(const std::string& paragraph, TTF_Font* font, float scale, float boxWidth) {
    std::vector<std::string> lines;
    std::string line;
    size_t lastSpace = std::string::npos;
    for (size_t i = 0; i < paragraph.size();) {
        const size_t n = std::min(utf8Length(static_cast<unsigned char>(paragraph[i])), paragraph.size() - i);
        const std::string next = paragraph.substr(i, n);
        i += n;
        const bool space = next == " ";
        if (!line.empty() && measure(font, line + next, scale) > boxWidth) {
            const bool breakAtSpace = !space && lastSpace != std::string::npos && lastSpace > 0;
            lines.push_back(breakAtSpace ? line.substr(0, lastSpace) : line);
            line = breakAtSpace ? line.substr(lastSpace + 1) : std::string();
            lastSpace = std::string::npos;
            if (space) continue; // a space at a break is dropped
        }
        if (space) lastSpace = line.size();
        line += next;
    }
    lines.push_back(line);
    return lines;
}

} // namespace

TextLayout layoutText(const std::string& text, const std::string& fontFile, float fontSize, float boxWidth,
                      float contentScale) {
    TextLayout out;
    const float scale = contentScale > 0 ? contentScale : 1;
    TTF_Font* font = FontCache::shared().get(fontFile, static_cast<int>(std::lround(fontSize * scale)));
    if (!font) return out;
    out.lineHeight = static_cast<float>(TTF_FontLineSkip(font)) / scale;

    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (boxWidth <= 0)
            out.lines.push_back(paragraph);
        else
            for (auto& line : wrapParagraph(paragraph, font, scale, boxWidth)) out.lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    float widest = 0;
    for (const auto& line : out.lines) {
        out.widths.push_back(measure(font, line, scale));
        widest = std::max(widest, out.widths.back());
    }
    out.size = {widest, out.lineHeight * static_cast<float>(out.lines.size())};
    return out;
}

} // namespace yume
