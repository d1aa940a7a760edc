#include "engine/assets/image_file.h"


#include <cstdint>

#include "engine/assets/pixel_decoding.h"

namespace yume {

namespace {

enum class Format { None, Png, Jpeg };

uint32_t be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The IHDR chunk comes first in every PNG; the decoder refuses a file where it does not.
bool pngSize(std::string_view b, uint32_t& w, uint32_t& h) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (b.size() < 24 || b.substr(0, 8) != kSignature || b.substr(12, 4) != "IHDR") return false;
    auto* p = reinterpret_cast<const unsigned char*>(b.data());
    w = be32(p + 16);
    h = be32(p + 20);
    return w > 0 && h > 0;
}

// The first frame header (SOFn) gives the size, as it does to the decoder, which refuses a
// second one. The markers before it are walked as the decoder walks them: standalone markers
// carry no length; anything the decoder would skip over or stop at is refused here, so the two
// never disagree on which header counts.
bool jpegSize(std::string_view b, uint32_t& w, uint32_t& h) {
    auto* p = reinterpret_cast<const unsigned char*>(b.data());
    const size_t n = b.size();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
    size_t i = 2;
    while (i + 1 < n) {
        if (p[i] != 0xFF) return false;
        const unsigned char marker = p[i + 1];
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // TEM, RSTn
            i += 2;
            continue;
        }
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || marker == 0x00)
            return false; // no frame first
        if (i + 3 >= n) return false;
        const size_t len = (size_t(p[i + 2]) << 8) | p[i + 3];
        if (len < 2) return false;
        const bool sof =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (i + 8 >= n) return false;
            h = (uint32_t(p[i + 5]) << 8) | p[i + 6];
            w = (uint32_t(p[i + 7]) << 8) | p[i + 8];
            return w > 0 && h > 0;
        }
        i += 2 + len;
    }
    return false;
}

Format sizeOf(std::string_view bytes, uint32_t& w, uint32_t& h) {
    if (pngSize(bytes, w, h)) return Format::Png;
    if (jpegSize(bytes, w, h)) return Format::Jpeg;
    return Format::None;
}

bool withinBounds(uint32_t w, uint32_t h) {
    return uint64_t{w} * h <= kMaxImagePixels;
}

int clampedSide(uint32_t side) {
    return side > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(side);
}

} // namespace

bool readImageSize(std::string_view bytes, int& width, int& height) {
    uint32_t w = 0, h = 0;
    if (sizeOf(bytes, w, h) == Format::None) return false;
    width = clampedSide(w);
    height = clampedSide(h);
    return true;
}

ImageHeader checkImageHeader(std::string_view bytes, int& width, int& height) {
    if (!readImageSize(bytes, width, height)) return ImageHeader::NotAnImage;
    return withinBounds(static_cast<uint32_t>(width), static_cast<uint32_t>(height)) ? ImageHeader::Ok
                                                                                     : ImageHeader::TooLarge;
}

bool isJpegStart(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8;
}

PixelImage* decodeImage(std::string_view bytes) {
    uint32_t w = 0, h = 0;
    const Format format = sizeOf(bytes, w, h);
    if (format == Format::None || !withinBounds(w, h)) return nullptr;
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    // Straight into the engine's format, at the size checked: the decoders refuse any other.
    PixelImage* rgba = createPixelImage(static_cast<int>(w), static_cast<int>(h));
    if (!rgba) return nullptr;
    const PixelDecoding result =
        format == Format::Png
            ? decodePngInto(bytes, rgba->w, rgba->h, rgba->pixels, rgba->pitch)
            : decodeJpegInto(bytes, rgba->w, rgba->h, rgba->pixels, rgba->pitch);
    if (result == PixelDecoding::Decoded) return rgba;
    freePixelImage(rgba);
    return result == PixelDecoding::Unsupported ? decodeUnsupportedImage(bytes, format == Format::Png, w, h) : nullptr;
}

} // namespace yume
