/*
 * Turns the tab-separated manifest into checked entries and answers lookups on them. A first pass
 * checks each row by itself and keeps the sound ones; a second pass checks the links between
 * frames and atlases, which has to wait because a frame may stand above its atlas. Problems go to
 * the caller's error list instead of stopping the parse. The lookups scan the entries in manifest
 * order, and those that return pointers point into the entries vector.
 */
#include "tools/assetgen/manifest.h"

#include <cctype>
#include <charconv>
#include <set>

#include "tools/assetgen/tsv.h"

namespace assetgen {

namespace {

// Read in both directions, by word when parsing and by kind for messages, so a new kind needs a
// row here as well as a case in extensionFits.
constexpr struct {
    AssetKind kind;
    const char* word;
} kKinds[] = {
    {AssetKind::Atlas, "atlas"},       {AssetKind::Frame, "frame"}, {AssetKind::Image, "image"},
    {AssetKind::Particle, "particle"}, {AssetKind::Sound, "sound"}, {AssetKind::Music, "music"},
    {AssetKind::Data, "data"},
};

// "-" or a positive pixel count no larger than an atlas page.
bool parseSize(const std::string& text, int& out) {
    // Zero can come only from "-", since a written 0 is refused below; hasSize() relies on that.
    if (text == "-") {
        out = 0;
        return true;
    }
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Trailing characters fail the end check, so "64px" is refused although 64 was read.
    return ec == std::errc() && end == text.data() + text.size() && out > 0 && out <= 4096;
}

bool isColour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return false;
    // The cast matters: isxdigit is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    for (size_t i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

bool endsWith(const std::string& s, std::string_view suffix) {
    // The length test must come first, or the unsigned subtraction would wrap for a name shorter
    // than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The file endings each kind may carry; sounds keep the game's ".mp3" names whatever their data.
bool extensionFits(const ManifestEntry& e) {
    switch (e.kind) {
    case AssetKind::Atlas:
    case AssetKind::Particle:
    case AssetKind::Data:
        // The content server's file lists are JSON.
        return endsWith(e.name, ".plist") || (e.look == "filelist" && endsWith(e.name, ".json"));
    case AssetKind::Frame:
    case AssetKind::Image:
        return endsWith(e.name, ".png") || endsWith(e.name, ".jpg");
    case AssetKind::Sound:
    case AssetKind::Music:
        return endsWith(e.name, ".mp3");
    }
    return false;
}

bool needsSize(AssetKind kind) {
    return kind == AssetKind::Frame || kind == AssetKind::Image;
}

std::string at(int line, const std::string& message) {
    return "manifest line " + std::to_string(line) + ": " + message;
}

} // namespace

std::optional<AssetKind> kindFromName(std::string_view word) {
    for (auto& k : kKinds)
        if (word == k.word) return k.kind;
    return std::nullopt;
}

const char* kindName(AssetKind kind) {
    for (auto& k : kKinds)
        if (k.kind == kind) return k.word;
    return "?";
}

std::string ManifestEntry::relativePath() const {
    // A frame's place is the name of its atlas, not a folder, so it has no path of its own.
    if (kind == AssetKind::Frame) return {};
    return place.empty() || place == "." ? name : place + "/" + name;
}

std::vector<std::string> Manifest::namesAtRoot() const {
    std::vector<std::string> out;
    for (auto& e : entries)
        if (e.kind != AssetKind::Frame && e.place == ".") out.push_back(e.name);
    return out;
}

// The pointer stays good only while the entries vector is neither changed nor destroyed; null
// means no such name.
const ManifestEntry* Manifest::find(std::string_view name) const {
    for (auto& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

std::vector<const ManifestEntry*> Manifest::ofKind(AssetKind kind) const {
    std::vector<const ManifestEntry*> out;
    for (auto& e : entries)
        if (e.kind == kind) out.push_back(&e);
    return out;
}

std::vector<const ManifestEntry*> Manifest::framesOf(std::string_view atlasName) const {
    std::vector<const ManifestEntry*> out;
    for (auto& e : entries)
        if (e.kind == AssetKind::Frame && e.place == atlasName) out.push_back(&e);
    return out;
}

// Columns in order: name, kind, width, height, place, look, colour, caption. The first fault in a
// row is reported and the rest of that row is skipped.
Manifest parseManifest(std::string_view text, std::vector<std::string>& errors) {
    Manifest manifest;
    std::set<std::string> names;
    for (const TsvRow& row : parseTsv(text)) {
        if (row.fields.size() != 8) {
            errors.push_back(at(row.line, "expected 8 fields, found " + std::to_string(row.fields.size())));
            continue;
        }
        ManifestEntry e;
        e.line = row.line;
        e.name = row.fields[0];
        auto kind = kindFromName(row.fields[1]);
        // A name is a bare file name; folders belong in the place column.
        if (e.name.empty() || e.name.find('/') != std::string::npos) {
            errors.push_back(at(row.line, "bad name \"" + e.name + "\""));
            continue;
        }
        if (!kind) {
            errors.push_back(at(row.line, "unknown kind \"" + row.fields[1] + "\""));
            continue;
        }
        e.kind = *kind;
        // Frames and images must give both dimensions, and one alone counts as no size. The other
        // kinds must not give a full size.
        if (!parseSize(row.fields[2], e.width) || !parseSize(row.fields[3], e.height) ||
            needsSize(e.kind) != e.hasSize()) {
            errors.push_back(at(row.line, "bad size for " + e.name));
            continue;
        }
        e.place = row.fields[4];
        e.look = row.fields[5];
        if (row.fields[6] != "-") e.colour = row.fields[6];
        if (!e.colour.empty() && !isColour(e.colour)) {
            errors.push_back(at(row.line, "bad colour \"" + e.colour + "\" for " + e.name));
            continue;
        }
        if (row.fields[7] != "-") e.caption = unescapeField(row.fields[7]);
        // An absolute place or one with ".." could lead out of the output folder. A single "."
        // passes and means the root.
        if (e.place.empty() || e.place.find("..") != std::string::npos || e.place.front() == '/') {
            errors.push_back(at(row.line, "bad place \"" + e.place + "\" for " + e.name));
            continue;
        }
        if (!extensionFits(e)) {
            errors.push_back(at(row.line, e.name + " has the wrong file ending for a " + kindName(e.kind)));
            continue;
        }
        // Names are recorded only after the other row checks, so a rejected row does not block a
        // later sound row of the same name.
        if (!names.insert(e.name).second) {
            errors.push_back(at(row.line, "duplicate name " + e.name));
            continue;
        }
        manifest.entries.push_back(std::move(e));
    }
    // The entries no longer grow here, so the pointer from find() holds. These checks only report;
    // the entry stays in the manifest.
    for (auto& e : manifest.entries) {
        if (e.kind != AssetKind::Frame) continue;
        const ManifestEntry* atlas = manifest.find(e.place);
        if (!atlas || atlas->kind != AssetKind::Atlas)
            errors.push_back(
                at(e.line, e.name + " names " + e.place + ", which is not an atlas of the manifest"));
        else if (!endsWith(e.name, "." + atlas->look))
            errors.push_back(
                at(e.line, e.name + " cannot go on the " + atlas->look + " pages of " + atlas->name));
    }
    // The look of an atlas is the file ending of its pages: with "png", the frame "a.png" fits and
    // "a.jpg" does not.
    for (auto& e : manifest.entries)
        if (e.kind == AssetKind::Atlas && e.look != "png" && e.look != "jpg")
            errors.push_back(at(e.line, "atlas " + e.name + " must have png or jpg pages"));
    return manifest;
}

} // namespace assetgen
