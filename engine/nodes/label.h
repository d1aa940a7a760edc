#pragma once
// Text in a TrueType font, sized by the font's real metrics.
#include <string>
#include <string_view>

#include "engine/assets/texture.h"
#include "engine/nodes/node.h"

namespace yume {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    // Longer texts are cut (at a character boundary, with a log line): a screen shows a few
    // hundred characters at most, and a name or a downloaded text of a million would take
    // gigabytes to draw.
    static constexpr size_t kMaxTextBytes = 8192;

    // `fontFile` empty: the default Japanese font. `dimensions.width` > 0 wraps the text to that
    // box; `dimensions.height` > 0 fixes the height.
    static Ptr<Label> createWithTTF(std::string_view text, const std::string& fontFile, float fontSize,
                                    Size dimensions = {}, TextHAlignment h = TextHAlignment::Left,
                                    TextVAlignment v = TextVAlignment::Top);
    bool init(std::string_view text, const std::string& fontFile, float fontSize, Size dimensions,
              TextHAlignment h, TextVAlignment v);

    void setString(std::string_view text);
    const std::string& getString() const { return _text; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setDimensions(Size dimensions);
    Size getDimensions() const { return _dimensions; }
    void setHorizontalAlignment(TextHAlignment h);
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    void setVerticalAlignment(TextVAlignment v);
    void enableShadow(Color4B color, Size offset);
    void disableShadow() { _shadow = false; }
    int getLineCount() const;
    // Holds until the text, the font size or the box next changes.
    void setContentSize(Size size) override;

    void draw(Renderer& renderer, const AffineTransform& nodeToScene, uint8_t opacity, Color3B color) override;

protected:
    // The text is laid out when its size, its lines or its drawing first need it, so a counter
    // rewritten many times between two frames is laid out once.
    void computeContentSize() override;

private:
    void textChanged();
    // Keeps the text, cut to kMaxTextBytes; whether it differs from the one shown before.
    bool takeText(std::string_view text);
    Texture* texture();

    std::string _text, _font;
    float _fontSize = 12;
    Size _dimensions;
    TextHAlignment _hAlign = TextHAlignment::Left;
    TextVAlignment _vAlign = TextVAlignment::Top;
    bool _shadow = false;
    Color4B _shadowColor{0, 0, 0, 255};
    Size _shadowOffset;
    std::vector<std::string> _lines;
    std::vector<float> _widths;
    float _lineHeight = 0;
    Size _textSize;
    Ptr<Texture> _texture; // rendered on first draw after a change
};

} // namespace yume
