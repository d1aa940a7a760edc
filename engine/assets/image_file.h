#pragma once
// Image files (PNG and JPEG): their pixel size from the header, and their pixels decoded only
// when that size is within bounds. A picture comes from the content pack or from a download, and
// its header alone says how much memory decoding it will take: a few bytes can ask for
// gigabytes, so the header is checked before a pixel is decoded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/pixel_image.h"

namespace yume {

// The most pixels a picture may have, 4096 x 4096 (64 MB decoded, past what any atlas or picture
// of the game needs), in any shape: atlases can be long strips.
inline constexpr int kMaxImageSide = 4096;
inline constexpr uint64_t kMaxImagePixels = uint64_t{kMaxImageSide} * kMaxImageSide;
// An image file holding more is not read.
inline constexpr size_t kMaxImageFileBytes = 32u << 20;

enum class ImageHeader { Ok, NotAnImage, TooLarge };

// The pixel size a PNG or JPEG header declares; false for anything else, or a header cut short.
bool readImageSize(std::string_view bytes, int& width, int& height);
// The same, with the bound: TooLarge beyond kMaxImagePixels (the size is still given, for the
// log).
ImageHeader checkImageHeader(std::string_view bytes, int& width, int& height);
// True for the first bytes of a JPEG, whose size may lie beyond the first bytes read.
bool isJpegStart(std::string_view bytes);

// The pixels of a whole PNG or JPEG file in RGBA32, or null when its header is refused or it
// cannot be decoded; the caller frees it (freePixelImage). Logs nothing and touches nothing shared, so
// worker threads decode at once.
PixelImage* decodeImage(std::string_view bytes);

} // namespace yume
