#pragma once
// Decoded pixels, RGBA32 (bytes R, G, B, A), rows `pitch` bytes apart: what a texture holds
// until it is uploaded and what text is drawn into. What holds them belongs to the window
// backend: on the desktop an SDL surface, which its renderer uploads as it is; in the browser a
// buffer of the engine's own. Either way the engine reads only w, h, pitch and pixels.
#include <cstddef>

#ifdef __EMSCRIPTEN__
namespace yume {
struct PixelImage {
    int w = 0;
    int h = 0;
    int pitch = 0;
    void* pixels = nullptr;
};
} // namespace yume
#else
#include <SDL.h>
namespace yume {
using PixelImage = SDL_Surface;
}
#endif

namespace yume {

// A w x h picture, every pixel transparent white; null when the size is not positive or the
// memory cannot be had.
PixelImage* createPixelImage(int w, int h);
void freePixelImage(PixelImage* image);
// Copies `source` (RGBA32) into `target` with its top left at x, y, replacing what is there;
// what falls outside `target` is left out.
void copyPixels(const PixelImage& source, PixelImage& target, int x, int y);

} // namespace yume
