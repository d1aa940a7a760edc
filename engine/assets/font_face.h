#pragma once
// One TrueType face at one pixel size, as the window backend's font system opens it: on the
// desktop SDL_ttf's, in the browser stb_truetype's. The font cache and the labels above it
// see only these calls.
#include <string>
#include <string_view>

#include "engine/assets/pixel_image.h"

#ifdef __EMSCRIPTEN__
namespace yume {
struct FontFace;
}
#else
#include <SDL_ttf.h>
namespace yume {
using FontFace = TTF_Font;
}
#endif

namespace yume {

// Starts the font system once; false (with a log line) when it cannot be had.
bool startFontSystem();
void stopFontSystem();
// A face read from `bytes`, which must outlive it; null when they are not a font.
FontFace* openFontFace(std::string_view bytes, int pixelSize);
void closeFontFace(FontFace* face);
// The distance from one line's top to the next, in pixels.
int fontLineSkip(FontFace* face);
// The width of `text` (UTF-8) in pixels; false when the face cannot measure it.
bool measureText(FontFace* face, const std::string& text, int& width);
// `text` drawn in white on transparent, RGBA32, one line tall; null when it cannot be drawn.
PixelImage* renderTextLine(FontFace* face, const std::string& text);

} // namespace yume
