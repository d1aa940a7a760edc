#pragma once
// The PNG and JPEG decoders called directly, writing RGBA32 pixels straight into memory the
// caller holds: no decoded copy converted into a second one, and PNG rows read as they are.
#include <cstdint>
#include <string_view>

#include "engine/assets/pixel_image.h"

namespace yume {

enum class PixelDecoding {
    Decoded,
    Failed,      // not a file of the given size, or damaged
    Unsupported, // a JPEG colour space left to the backend's own decoder (CMYK)
};

// Decodes the whole file `bytes`, whose header gave `width` x `height`, into `pixels`, rows
// `pitch` bytes apart. Touches nothing but the bytes and the pixels, so threads decode at once.
PixelDecoding decodePngInto(std::string_view bytes, int width, int height, void* pixels, int pitch);
PixelDecoding decodeJpegInto(std::string_view bytes, int width, int height, void* pixels, int pitch);

// What the decoders above leave aside (CMYK JPEGs), decoded by the window backend's own image
// library as the format its header names, at exactly the size checked; null when it cannot.
PixelImage* decodeUnsupportedImage(std::string_view bytes, bool png, uint32_t width, uint32_t height);

} // namespace yume
