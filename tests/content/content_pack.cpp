/*
 * Reads the generated pack and its source for the content tests, from two paths fixed at compile
 * time. The manifest is parsed once, on first use, and then shared. Plist reads first point the
 * shared FileUtils at the pack, so they change engine state that later lookups see. A file that
 * cannot be opened reads as an empty string, not as an error.
 */
#include "tests/content/content_pack.h"

#include <fstream>
#include <sstream>

#include "engine/services/files.h"
#include "engine/services/plist.h"

namespace content {

const std::string& packDir() {
    static const std::string dir = YUME_CONTENT_DIR;
    return dir;
}

const assetgen::Manifest& manifest() {
    static const assetgen::Manifest m = [] {
        std::vector<std::string> errors;
        auto parsed =
            assetgen::parseManifest(readFile(std::string(YUME_CONTENT_SOURCE) + "/manifest.tsv"), errors);
        // Faults are reported in whichever test asks for the manifest first; later calls reuse the
        // parsed result.
        EXPECT_TRUE(errors.empty()) << errors.front();
        return parsed;
    }();
    return m;
}

const std::vector<std::string>& gameSearchPaths() {
    static const std::vector<std::string> paths = {"img",      "sound",    "data",
                                                   "img/help", "img/char", "img/item"};
    return paths;
}

void useGameSearchPaths() {
    auto& files = yume::FileUtils::shared();
    files.setResourceRoot(packDir());
    files.setSearchPaths(gameSearchPaths());
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

yume::ValueMap readPlist(const std::string& name) {
    useGameSearchPaths();
    std::string path = yume::FileUtils::shared().fullPathForFilename(name);
    if (path.empty()) return {};
    auto root = yume::plist::parse(readFile(path));
    return root ? root->asValueMap() : yume::ValueMap{};
}

} // namespace content
