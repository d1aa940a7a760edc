/*
 * Turns a string into one texture and draws it as a quad, doing the costly steps late. A change of
 * text, font size or box marks the content size stale and drops the texture; the next read of the
 * size lays out the lines, and the next draw renders them. Code that reads the lines, widths or
 * text size must call settleContentSize() first.
 */
#include "engine/nodes/label.h"

#include <cmath>
#include <string_view>

#include "engine/assets/font.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/nodes/director.h"
#include "engine/nodes/quad.h"

namespace yume {

Ptr<Label> Label::createWithTTF(std::string_view text, const std::string& fontFile, float fontSize,
                                Size dimensions, TextHAlignment h, TextVAlignment v) {
    return makeInit<Label>(text, fontFile, fontSize, dimensions, h, v);
}

bool Label::init(std::string_view text, const std::string& fontFile, float fontSize, Size dimensions,
                 TextHAlignment h, TextVAlignment v) {
    _anchor = {0.5f, 0.5f};
    // The result is ignored because the font and box are new too: an empty text equals the initial
    // _text, yet the layout must still be marked stale.
    takeText(text);
    _font = fontFile;
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlign = h;
    _vAlign = v;
    textChanged();
    return true;
}

void Label::setString(std::string_view text) {
    if (takeText(text)) textChanged();
}

bool Label::takeText(std::string_view text) {
    if (text.size() <= kMaxTextBytes) {
        if (text == _text) return false;
        // A counter's next text is mostly as long as its last: overwrite it in place.
        if (text.size() == _text.size())
            text.copy(_text.data(), text.size());
        else
            _text.assign(text);
        return true;
    }
    const std::string_view cut = utf8::prefix(text, kMaxTextBytes);
    // The cut text is what gets compared, so setting the same over-long text twice reports no
    // change and keeps the layout.
    const bool changed = cut != _text;
    if (changed) _text.assign(cut);
    log("#### Label: a text of %zu bytes cut to %zu", text.size(), cut.size());
    return changed;
}

void Label::setFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    textChanged();
}

void Label::setDimensions(Size dimensions) {
    if (dimensions == _dimensions) return;
    _dimensions = dimensions;
    textChanged();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    _hAlign = h;
    // layoutText() takes no alignment, so the lines and widths still hold and just the pixels are
    // redone.
    _texture = nullptr;
}

void Label::setVerticalAlignment(TextVAlignment v) {
    _vAlign = v;
    _texture = nullptr;
}

void Label::enableShadow(Color4B color, Size offset) {
    _shadow = true;
    _shadowColor = color;
    _shadowOffset = offset;
}

void Label::setContentSize(Size size) {
    // A size set by hand holds until the text next changes, as if the text had been laid out now.
    settleContentSize();
    Node::setContentSize(size);
}

int Label::getLineCount() const {
    settleContentSize();
    return static_cast<int>(_lines.size());
}

void Label::textChanged() {
    markContentSizeStale();
    _texture = nullptr;
}

void Label::computeContentSize() {
    TextLayout layout = layoutText(_text, _font, _fontSize, _dimensions.width,
                                   Director::shared().getContentScaleFactor());
    _lines = std::move(layout.lines);
    _widths = std::move(layout.widths);
    _lineHeight = layout.lineHeight;
    _textSize = layout.size;
    // Each side is decided by itself: a box of {200, 0} around text measuring {180, 60} gives
    // {200, 60}.
    Node::setContentSize({_dimensions.width > 0 ? _dimensions.width : _textSize.width,
                          _dimensions.height > 0 ? _dimensions.height : _textSize.height});
    _texture = nullptr;
}

Texture* Label::texture() {
    settleContentSize();
    if (_texture) return _texture.get();
    const float scale = Director::shared().getContentScaleFactor();
    // A width of 50.3 at scale 2 makes 100.6 pixels, rounded up to 101; an empty size still yields
    // a canvas of 1 by 1.
    int w = std::max(1, static_cast<int>(std::ceil(_contentSize.width * scale)));
    int h = std::max(1, static_cast<int>(std::ceil(_contentSize.height * scale)));
    Font* font = FontCache::shared().get(_font, static_cast<int>(std::lround(_fontSize * scale)));
    PixelImage* canvas = font ? createPixelImage(w, h) : nullptr;
    if (!canvas) return nullptr;
    float top = 0;
    // With a box 100 high and text 60 high, Center starts at 20 and Bottom at 40; text taller than
    // its box gives a negative start.
    if (_vAlign == TextVAlignment::Center) top = (_contentSize.height - _textSize.height) / 2;
    if (_vAlign == TextVAlignment::Bottom) top = _contentSize.height - _textSize.height;
    for (size_t i = 0; i < _lines.size(); ++i) {
        // A blank line paints nothing but still counts in i, so the lines below it keep their
        // place.
        if (_lines[i].empty()) continue;
        PixelImage* line = renderTextLine(font->face(), _lines[i]);
        if (!line) continue;
        float x = 0;
        if (_hAlign == TextHAlignment::Center) x = (_contentSize.width - _widths[i]) / 2;
        if (_hAlign == TextHAlignment::Right) x = _contentSize.width - _widths[i];
        // Rounding comes last, on the whole offset: with top 0, line height 14.3 and scale 2, the
        // third line lands at 57, where summing rounded heights of 29 would drift to 58.
        copyPixels(*line, *canvas, static_cast<int>(std::lround(x * scale)),
                   static_cast<int>(std::lround((top + _lineHeight * static_cast<float>(i)) * scale)));
        freePixelImage(line);
    }
    _texture = Texture::createFromSurface(canvas);
    return _texture.get();
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToScene, uint8_t opacity, Color3B color) {
    if (_text.empty() || opacity == 0) return;
    Texture* tex = texture();
    if (!tex) return;
    Rect local(0, 0, _contentSize.width, _contentSize.height);
    Rect uv(0, 0, 1, 1);
    if (_shadow) {
        AffineTransform shifted = nodeToScene;
        // The offset goes through the linear part of the transform, so the shadow turns and scales
        // with the text: {3, 0} on a node scaled by 2 shifts it by 6.
        shifted.tx += nodeToScene.a * _shadowOffset.width + nodeToScene.c * _shadowOffset.height;
        shifted.ty += nodeToScene.b * _shadowOffset.width + nodeToScene.d * _shadowOffset.height;
        // The shadow fades with the node (alpha 128 at opacity 128 gives 64) but keeps its own
        // colour.
        uint8_t a = static_cast<uint8_t>(unsigned(_shadowColor.a) * opacity / 255);
        drawQuad(renderer, shifted, local, uv, false, Color4B{_shadowColor.r, _shadowColor.g, _shadowColor.b, a}, tex,
                 BlendMode::Alpha);
    }
    drawQuad(renderer, nodeToScene, local, uv, false, Color4B{color.r, color.g, color.b, opacity}, tex,
             BlendMode::Alpha);
}

} // namespace yume
