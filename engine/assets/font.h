#pragma once
// TrueType fonts and the layout of text into lines by real font metrics.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/font_face.h"
#include "engine/assets/mapped_file.h"
#include "engine/core/geometry.h"

namespace yume {

// One face at one pixel size, with the widths of the texts it has measured: shaping is the costly
// part of a label, and counters and status lines come back with the same strings.
class Font {
public:
    explicit Font(FontFace* face) : _face(face) {}
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    FontFace* face() const { return _face; }
    int lineSkip() const { return fontLineSkip(_face); }
    // Pixels; 0 for an empty text or one the font cannot measure.
    int width(const std::string& text);

private:
    // Wrapping measures every prefix of a paragraph, so the limit leaves room for those besides
    // the counters and captions that come back every round.
    static constexpr size_t kMaxRememberedWidths = 32768;

    FontFace* _face;
    std::unordered_map<std::string, int> _widths;
};

class FontCache {
public:
    static FontCache& shared();
    // `file` empty or not found: the default Japanese font. Null only when no font can be opened.
    Font* get(const std::string& file, int pixelSize);
    ~FontCache();

private:
    // A font file mapped once: every size opened from it reads its glyphs from there, and only the
    // glyphs used are ever read from the disk.
    struct FontFile {
        MappedFile file;
        std::unordered_map<int, std::unique_ptr<Font>> sizes;
    };
    // Null when the file cannot be read; a failure is not remembered.
    FontFile* load(const std::string& path);
    FontFile* defaultFile();

    std::unordered_map<std::string, FontFile> _files; // by full path
    FontFile* _defaultFile = nullptr;                 // found on the first request for it
    bool _initialised = false;
};

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<float> widths; // points
    float lineHeight = 0;      // points
    Size size;                 // points: the widest line by the number of lines
};

// Lines broken at newlines and, when `boxWidth` > 0, where the next character would overflow the
// box, at the last place Japanese line breaking allows (line_breaking::wrap).
TextLayout layoutText(const std::string& text, const std::string& fontFile, float fontSize, float boxWidth,
                      float contentScale);

} // namespace yume
