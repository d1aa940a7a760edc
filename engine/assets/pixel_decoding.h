#pragma once
// The PNG and JPEG decoders called directly, writing RGBA32 pixels straight into memory the
// caller holds: no decoded copy converted into a second one, and PNG rows read as they are.
#include <string_view>

namespace yume {

enum class PixelDecoding {
    Decoded,
    Failed,      // not a file of the given size, or damaged
    Unsupported, // a JPEG colour space left to SDL_image (CMYK)
};

// Decodes the whole file `bytes`, whose header gave `width` x `height`, into `pixels`, rows
// `pitch` bytes apart. Touches nothing but the bytes and the pixels, so threads decode at once.
PixelDecoding decodePngInto(std::string_view bytes, int width, int height, void* pixels, int pitch);
PixelDecoding decodeJpegInto(std::string_view bytes, int width, int height, void* pixels, int pitch);

} // namespace yume
