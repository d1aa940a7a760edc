/*
 * Lays frames out on one atlas page, describes the result as a property list and encodes a
 * finished page as PNG. packShelves() sorts the frames once, tries that order at many page widths
 * through packAtWidth() and keeps the cheapest layout. describeAtlas() turns its placements into
 * the frame and metadata dictionaries. encodePageForFastDecoding() works on a drawn canvas,
 * independently of the layout, and builds the PNG chunk by chunk with zlib. The functions share no
 * state, and failure is reported as nullopt or an empty string.
 */
#include "tools/assetgen/atlas_packer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

namespace assetgen {

namespace {

// Builds the brace notation the property list uses: point(3, 4) gives "{3,4}" and rect(0, 0, 10,
// 20) gives "{{0,0},{10,20}}".
std::string point(int x, int y) {
    return "{" + std::to_string(x) + "," + std::to_string(y) + "}";
}
std::string rect(int x, int y, int w, int h) {
    return "{" + point(x, y) + "," + point(w, h) + "}";
}

// Fills shelves left to right in the given order. At width 100, frames of 60x40, 50x30 and 30x10
// land at (0,0), (0,42) and (52,42), and the page is trimmed to 82x72.
std::optional<PackResult> packAtWidth(const std::vector<PackInput>& frames, const std::vector<size_t>& order,
                                      int pageWidth) {
    PackResult result;
    result.pageWidth = pageWidth;
    result.placements.resize(frames.size());
    int x = 0, y = 0, shelf = 0, used = 0;
    for (size_t i : order) {
        const PackInput& f = frames[i];
        if (f.width > pageWidth) return std::nullopt;
        // The x > 0 test keeps a new shelf from being opened while the current one is empty.
        if (x > 0 && x + f.width > pageWidth) {
            y += shelf + kFramePadding;
            x = 0;
            shelf = 0;
        }
        // Indexed by the input position, not the sorted one, so callers can match placements to
        // their frames.
        result.placements[i] = {f.name, x, y, f.width, f.height};
        x += f.width + kFramePadding;
        shelf = std::max(shelf, f.height);
        // The padding after the last frame of a shelf is not part of the used width.
        used = std::max(used, x - kFramePadding);
    }
    result.pageHeight = y + shelf;
    if (result.pageHeight > kMaxPageSide) return std::nullopt;
    result.pageWidth = std::max(used, 1); // trim the unused right-hand strip
    // With no frames the page is still 1x1, not zero-sized.
    result.pageHeight = std::max(result.pageHeight, 1);
    return result;
}

} // namespace

std::optional<PackResult> packShelves(const std::vector<PackInput>& frames) {
    // Tallest first, then by name, so the layout never depends on manifest order quirks.
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        // With the tallest first, the first frame on a shelf sets its height and later ones fit
        // under it.
        if (frames[a].height != frames[b].height) return frames[a].height > frames[b].height;
        return frames[a].name < frames[b].name;
    });
    // Every width from the widest frame up, in small steps: a page's pixels are decoded and held
    // in memory whole, so the smallest page wins, then the squarest.
    int widest = 1;
    for (const PackInput& f : frames) widest = std::max(widest, f.width);
    constexpr int kWidthStep = 8;
    std::optional<PackResult> best;
    // If the widest frame exceeds kMaxPageSide the loop never runs and the result is nullopt.
    for (int width = widest; width <= kMaxPageSide; width += kWidthStep) {
        auto candidate = packAtWidth(frames, order, width);
        if (!candidate) continue;
        auto cost = [](const PackResult& r) {
            // Pairs compare area first, then the longer side: 80x50 beats 100x40, both 4000
            // pixels. On a full tie the strict comparison keeps the narrower trial width.
            return std::make_pair(static_cast<long>(r.pageWidth) * r.pageHeight,
                                  std::max(r.pageWidth, r.pageHeight));
        };
        if (!best || cost(*candidate) < cost(*best)) best = std::move(candidate);
    }
    return best;
}

yume::ValueMap describeAtlas(const PackResult& pack, const std::string& pageFile) {
    yume::ValueMap frames;
    for (const Placement& p : pack.placements) {
        yume::ValueMap f;
        // Frames are packed whole and upright, so the offset is zero and the source size equals
        // the packed size.
        f["frame"] = rect(p.x, p.y, p.width, p.height);
        f["offset"] = "{0,0}";
        f["rotated"] = false;
        f["sourceColorRect"] = rect(0, 0, p.width, p.height);
        f["sourceSize"] = point(p.width, p.height);
        // Keyed by name, so of two frames with the same name only the later one is described.
        frames[p.name] = std::move(f);
    }
    yume::ValueMap meta;
    meta["format"] = 2;
    meta["realTextureFileName"] = pageFile;
    meta["textureFileName"] = pageFile;
    meta["size"] = point(pack.pageWidth, pack.pageHeight);
    yume::ValueMap root;
    root["frames"] = std::move(frames);
    root["metadata"] = std::move(meta);
    return root;
}

namespace {

// PNG stores integers most significant byte first: 258 becomes 00 00 01 02.
void putBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void putChunk(std::string& out, const char type[4], const std::string& data) {
    // The length counts the data alone, while the checksum below also covers the four type bytes.
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.append(type, 4);
    out += data;
    // The pointer is taken only after both appends, since growing the string may move its buffer.
    const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + typeAt);
    putBigEndian(out, static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), bytes, static_cast<uInt>(data.size() + 4))));
}

} // namespace

std::string encodePageForFastDecoding(const Canvas& page) {
    const SDL_Surface* s = page.surface();
    if (!s || page.width() <= 0 || page.height() <= 0) return {};
    const size_t rowBytes = static_cast<size_t>(page.width()) * 4;
    // Each row behind its filter byte 0 (none), the pixels as they are: straight RGBA.
    std::string raw;
    raw.reserve((rowBytes + 1) * static_cast<size_t>(page.height()));
    for (int y = 0; y < page.height(); ++y) {
        raw.push_back('\0');
        // Rows are found by the surface's pitch, which can be larger than rowBytes; only the
        // pixels are copied, not the row's padding.
        raw.append(static_cast<const char*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch), rowBytes);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    // The buffer starts at zlib's worst-case size. compress2() writes the real length back into
    // packedSize, and the resize trims to it.
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::string header;
    putBigEndian(header, static_cast<uint32_t>(page.width()));
    putBigEndian(header, static_cast<uint32_t>(page.height()));
    // The explicit length is needed because the literal contains zero bytes, at which a plain
    // string constructor would stop.
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter method, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

} // namespace assetgen
