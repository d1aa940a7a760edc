// The desktop's pictures: SDL surfaces, SDL's threads for the loaders, and SDL_image for what
// the direct decoders leave aside.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/assets/loader_thread.h"
#include "engine/assets/pixel_decoding.h"
#include "engine/assets/pixel_image.h"

namespace yume {

PixelImage* createPixelImage(int w, int h) {
    if (w < 1 || h < 1) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 0));
    return s;
}

void freePixelImage(PixelImage* image) {
    if (image) SDL_FreeSurface(image);
}

LoaderThread* startLoaderThread(int (*run)(void*), void* argument) {
    return reinterpret_cast<LoaderThread*>(SDL_CreateThread(run, "loader", argument));
}

void joinLoaderThread(LoaderThread* thread) {
    SDL_WaitThread(reinterpret_cast<SDL_Thread*>(thread), nullptr);
}

void prepareDecoders() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }

PixelImage* decodeUnsupportedImage(std::string_view bytes, bool png, uint32_t w, uint32_t h) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    // Decoded as the format its header names, never as another the decoders might guess.
    SDL_Surface* raw = IMG_LoadTyped_RW(rw, 1, png ? "PNG" : "JPG");
    if (!raw) return nullptr;
    // The size decoded is the size checked; a decoder that read another is not trusted.
    if (raw->w != static_cast<int>(w) || raw->h != static_cast<int>(h)) {
        SDL_FreeSurface(raw);
        return nullptr;
    }
    if (raw->format->format == SDL_PIXELFORMAT_RGBA32) return raw;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return rgba;
}

} // namespace yume
