#pragma once
// Placeholder painters, one per manifest "look".
#include <string_view>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/card_art.h"
#include "tools/assetgen/manifest.h"
#include "tools/assetgen/roster.h"
#include "tools/assetgen/text.h"

namespace assetgen {

struct PaintContext {
    Fonts& fonts;
    const Roster& roster;
    const CardArt& cardArt;
    // The whole manifest, for pictures made of other entries' pictures (the help pages' cards).
    const Manifest* manifest = nullptr;
};

using Painter = void (*)(Canvas&, const ManifestEntry&, PaintContext&);

// Null for a look no painter knows.
Painter findPainter(std::string_view look);

// The entry's colour, or `fallback` when it has none.
Rgba entryColour(const ManifestEntry& e, Rgba fallback = {128, 128, 128, 255});

} // namespace assetgen
