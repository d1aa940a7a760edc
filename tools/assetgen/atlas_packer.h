#pragma once
// Packs frames onto one atlas page with a shelf packer and describes them as a TexturePacker
// property list (format 2).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/value.h"
#include "tools/assetgen/canvas.h"

namespace assetgen {

constexpr int kMaxPageSide = 4096;
constexpr int kFramePadding = 2;

struct PackInput {
    std::string name;
    int width = 0, height = 0;
};

struct Placement {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

struct PackResult {
    int pageWidth = 0, pageHeight = 0;
    std::vector<Placement> placements; // in input order
};

// The smallest, then squarest, page that holds every frame with padding between them; nullopt
// when they do not fit on a 4096 x 4096 page.
std::optional<PackResult> packShelves(const std::vector<PackInput>& frames);

// The atlas description for a packed page named `pageFile`.
yume::ValueMap describeAtlas(const PackResult& pack, const std::string& pageFile);

// A page as a PNG that decodes quickly: rows unfiltered and the fastest deflate. It is about twice
// the size of a tightly packed one but decodes three times as fast, and the game waits for its
// atlases at start-up, not for the disk. Empty when the page has no pixels.
std::string encodePageForFastDecoding(const Canvas& page);

} // namespace assetgen
