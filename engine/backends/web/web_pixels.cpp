// The browser's pictures: plain buffers, no loader threads, and stb_image for PNG and JPEG.
#include <cstdlib>
#include <cstring>

#include "engine/assets/loader_thread.h"
#include "engine/assets/pixel_decoding.h"
#include "engine/assets/pixel_image.h"

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace yume {

PixelImage* createPixelImage(int w, int h) {
    if (w < 1 || h < 1) return nullptr;
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    auto* pixels = static_cast<uint32_t*>(std::malloc(bytes));
    if (!pixels) return nullptr;
    // Transparent white: text drawn onto it blends cleanly at its edges.
    const uint32_t clearWhite = 0x00FFFFFFu; // R, G, B = 255, A = 0 in little-endian bytes
    for (size_t i = 0; i < bytes / 4; ++i) pixels[i] = clearWhite;
    auto* image = new PixelImage;
    image->w = w;
    image->h = h;
    image->pitch = w * 4;
    image->pixels = pixels;
    return image;
}

void freePixelImage(PixelImage* image) {
    if (!image) return;
    std::free(image->pixels);
    delete image;
}

LoaderThread* startLoaderThread(int (*)(void*), void*) { return nullptr; }
void joinLoaderThread(LoaderThread*) {}
void prepareDecoders() {}

namespace {

// stb_image decodes PNG and JPEG alike; the header was checked before, and the size it decodes
// must be the size checked.
PixelDecoding decodeInto(std::string_view bytes, int width, int height, void* pixels, int pitch) {
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return PixelDecoding::Failed;
    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                             static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!decoded) return PixelDecoding::Failed;
    const bool sameSize = w == width && h == height;
    if (sameSize)
        for (int row = 0; row < h; ++row)
            std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(row) * pitch,
                        decoded + static_cast<size_t>(row) * w * 4, static_cast<size_t>(w) * 4);
    stbi_image_free(decoded);
    return sameSize ? PixelDecoding::Decoded : PixelDecoding::Failed;
}

} // namespace

PixelDecoding decodePngInto(std::string_view bytes, int width, int height, void* pixels, int pitch) {
    return decodeInto(bytes, width, height, pixels, pitch);
}

PixelDecoding decodeJpegInto(std::string_view bytes, int width, int height, void* pixels, int pitch) {
    return decodeInto(bytes, width, height, pixels, pitch);
}

// stb_image already took every JPEG it can read.
PixelImage* decodeUnsupportedImage(std::string_view, bool, uint32_t, uint32_t) { return nullptr; }

} // namespace yume
