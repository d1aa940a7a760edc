/*
 * Opens fonts at given pixel sizes, remembers them, and lays text out into measured lines.
 * layoutText() asks the shared FontCache for a Font; the cache maps the font file on first use,
 * opens one face per pixel size over those bytes, and hands out pointers it keeps owning.
 * Font::width() then supplies the pixel widths used for both wrapping and the final line sizes.
 */
#include "engine/assets/font.h"

#include <algorithm>
#include <cmath>

#include "engine/core/line_breaking.h"
#include "engine/core/log.h"
#include "engine/services/files.h"

namespace yume {

namespace {
const char* const kFallbackFonts[] = {
    YUME_DEFAULT_FONT,
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

float points(int pixels, float scale) { return static_cast<float>(pixels) / scale; }

} // namespace

Font::~Font() { closeFontFace(_face); }

int Font::width(const std::string& text) {
    if (text.empty()) return 0;
    // A failed measurement is remembered as 0 too, so the same text is not shaped again until the
    // table is emptied. The table is emptied whole, not entry by entry.
    auto it = _widths.find(text);
    if (it != _widths.end()) return it->second;
    if (_widths.size() > kMaxRememberedWidths) _widths.clear();
    int w = 0;
    if (!measureText(_face, text, w)) w = 0;
    _widths.emplace(text, w);
    return w;
}

FontCache& FontCache::shared() {
    static FontCache instance;
    return instance;
}

FontCache::~FontCache() {
    // Every size is closed before the bytes it reads from go, and before the font system stops.
    _defaultFile = nullptr;
    // FontFile declares its mapping before its sizes, so members are destroyed in reverse: faces
    // first, then the bytes.
    _files.clear();
    if (_initialised) stopFontSystem();
}

FontCache::FontFile* FontCache::load(const std::string& path) {
    auto it = _files.find(path);
    if (it != _files.end()) return &it->second;
    MappedFile mapped(path, kMaxContentFileBytes);
    if (mapped.empty()) {
        log("#### font %s cannot be read; not used", path.c_str());
        return nullptr;
    }
    // The entry is made only after the mapping succeeded, so a file found in _files has bytes.
    // Pointers to entries survive later insertions, because unordered_map does not move its
    // elements on rehashing.
    FontFile& font = _files[path];
    font.file = std::move(mapped);
    return &font;
}

FontCache::FontFile* FontCache::defaultFile() {
    if (_defaultFile) return _defaultFile;
    for (const char* candidate : kFallbackFonts)
        if (FileUtils::shared().isFileExist(candidate)) return _defaultFile = load(candidate);
    return nullptr;
}

Font* FontCache::get(const std::string& file, int pixelSize) {
    if (!_initialised) {
        if (!startFontSystem()) return nullptr;
        // Set only on success, so a failed start is tried again by the next request.
        _initialised = true;
    }
    const std::string path = file.empty() ? std::string() : FileUtils::shared().fullPathForFilename(file);
    FontFile* source = path.empty() ? defaultFile() : load(path);
    pixelSize = std::max(1, pixelSize);
    if (source) {
        auto it = source->sizes.find(pixelSize);
        if (it != source->sizes.end()) return it->second.get();
        if (FontFace* face = openFontFace(source->file.bytes(), pixelSize))
            return source->sizes.emplace(pixelSize, std::make_unique<Font>(face)).first->second.get();
    }
    log("#### cannot open font %s", file.c_str());
    return nullptr;
}


TextLayout layoutText(const std::string& text, const std::string& fontFile, float fontSize, float boxWidth,
                      float contentScale) {
    TextLayout out;
    const float scale = contentScale > 0 ? contentScale : 1;
    // The face is opened at device pixels and the results divided back: 20 points at scale 2 opens
    // 40 pixels, and a 50-pixel line measures 25 points.
    Font* font = FontCache::shared().get(fontFile, static_cast<int>(std::lround(fontSize * scale)));
    if (!font) return out;
    out.lineHeight = points(font->lineSkip(), scale);

    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (boxWidth <= 0)
            out.lines.push_back(paragraph);
        else
            for (auto& line : line_breaking::wrap(paragraph, boxWidth, [&](const std::string& part) {
                     return points(font->width(part), scale);
                 }))
                out.lines.push_back(std::move(line));
        // Breaking after the push keeps the text behind the last newline, even when empty: without
        // a box width, "a\n" gives "a" and an empty line.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    float widest = 0;
    for (const auto& line : out.lines) {
        out.widths.push_back(points(font->width(line), scale));
        widest = std::max(widest, out.widths.back());
    }
    out.size = {widest, out.lineHeight * static_cast<float>(out.lines.size())};
    return out;
}

} // namespace yume
