/*
 * Copies the part of one picture that overlaps another, row by row and without blending; each
 * keeps its own pitch.
 */
#include "engine/assets/pixel_image.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace yume {

void copyPixels(const PixelImage& source, PixelImage& target, int x, int y) {
    // Clipped in source coordinates: a source 10 wide at x = -3 on a target 8 wide gives left 3
    // and right 10, landing in columns 0 to 6.
    const int left = std::max(0, -x), top = std::max(0, -y);
    const int right = std::min(source.w, target.w - x), bottom = std::min(source.h, target.h - y);
    if (left >= right || top >= bottom) return;
    const size_t rowBytes = static_cast<size_t>(right - left) * 4;
    for (int row = top; row < bottom; ++row) {
        const auto* from = static_cast<const uint8_t*>(source.pixels) + static_cast<size_t>(row) * source.pitch +
                           static_cast<size_t>(left) * 4;
        auto* to = static_cast<uint8_t*>(target.pixels) + static_cast<size_t>(row + y) * target.pitch +
                   static_cast<size_t>(left + x) * 4;
        std::memcpy(to, from, rowBytes);
    }
}

} // namespace yume
