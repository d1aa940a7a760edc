// The desktop's font system: SDL_ttf.
#include <SDL_ttf.h>

#include "engine/assets/font_face.h"
#include "engine/core/log.h"

namespace yume {

bool startFontSystem() {
    if (TTF_Init() == 0) return true;
    log("#### font system unavailable: %s", TTF_GetError());
    return false;
}

void stopFontSystem() { TTF_Quit(); }

FontFace* openFontFace(std::string_view bytes, int pixelSize) {
    // The stream reads the caller's memory in place, without copying it, so the bytes must stay
    // alive until closeFontFace.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to SDL_ttf, which closes it with the font, or at once if opening
    // fails.
    return rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
}

void closeFontFace(FontFace* face) { TTF_CloseFont(face); }

int fontLineSkip(FontFace* face) { return TTF_FontLineSkip(face); }

bool measureText(FontFace* face, const std::string& text, int& width) {
    int h = 0;
    return TTF_SizeUTF8(face, text.c_str(), &width, &h) == 0;
}

PixelImage* renderTextLine(FontFace* face, const std::string& text) {
    SDL_Surface* line = TTF_RenderUTF8_Blended(face, text.c_str(), SDL_Color{255, 255, 255, 255});
    // A failed rendering passes through as null.
    if (!line || line->format->format == SDL_PIXELFORMAT_RGBA32) return line;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_RGBA32, 0);
    // The first surface is freed whether or not the conversion worked; if it failed, the caller
    // gets null.
    SDL_FreeSurface(line);
    return rgba;
}

} // namespace yume
