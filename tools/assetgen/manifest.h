#pragma once
// The content manifest: every asset name the game uses, with its kind, size and place.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

enum class AssetKind { Atlas, Frame, Image, Particle, Sound, Music, Data };

std::optional<AssetKind> kindFromName(std::string_view word);
const char* kindName(AssetKind kind);

struct ManifestEntry {
    int line = 0;
    std::string name;
    AssetKind kind = AssetKind::Image;
    int width = 0; // pixels; 0 where a size means nothing
    int height = 0;
    std::string place; // the atlas plist for frames, else a folder under the resource root
    std::string look;
    std::string colour;  // "#rrggbb" or empty
    std::string caption; // line breaks already unescaped; empty for "-"

    bool hasSize() const { return width > 0 && height > 0; }
    // Where the file lies under the resource root ("img/char/char_img_101.png"); empty for frames.
    std::string relativePath() const;
};

struct Manifest {
    std::vector<ManifestEntry> entries;
    const ManifestEntry* find(std::string_view name) const;
    std::vector<const ManifestEntry*> ofKind(AssetKind kind) const;
    // The frames of one atlas, in manifest order.
    std::vector<const ManifestEntry*> framesOf(std::string_view atlasName) const;
    // The files placed at the root of the output ("."), in manifest order.
    std::vector<std::string> namesAtRoot() const;
};

// Parses and checks the manifest. Every problem found is appended to `errors` (with its line);
// the entries that were sound are still returned.
Manifest parseManifest(std::string_view text, std::vector<std::string>& errors);

} // namespace assetgen
