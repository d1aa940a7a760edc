/*
 * Puts a small resource tree on disk and points the process-wide file service at it, so code under
 * test loads atlases and images by its ordinary route. The constructor writes the files, then
 * switches the paths, and last empties the sprite frame cache. addAtlas() writes a plist and its
 * page but loads nothing: the caller still has to hand the plist to the cache. The directory goes
 * when the object does.
 */
#pragma once
// A temporary resource directory with a small atlas, an image file and a particle file, made
// fresh for each test.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/sprite_frame.h"
#include "engine/services/files.h"
#include "engine/services/plist.h"

namespace fixture {

// The process id keeps test programs running side by side apart. Within one process the name must
// differ between live fixtures, since a second call with the same name wipes the first one's
// files.
inline std::filesystem::path makeDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("yume_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The colour is packed with red in the top byte and alpha in the lowest: 0xff0000ff is opaque red.
inline void savePng(const std::filesystem::path& path, int w, int h, Uint32 rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, rgba >> 24, (rgba >> 16) & 255, (rgba >> 8) & 255, rgba & 255));
    IMG_SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
}

struct Frame {
    std::string name;
    int width, height;
};

// "atlas.plist" (format 2) on "atlas.png" 128x64: "card.png" 40x60 at (0,0); "wide.png", an
// 60x20 picture stored rotated at (64,0) as 20x60. Also "photo.png" 30x30 as a separate file.
// addAtlas() writes further atlases with frames of any names, laid side by side.
struct Resources {
    std::filesystem::path dir;

    void addAtlas(const std::string& plistName, const std::vector<Frame>& list) {
        using yume::Value;
        using yume::ValueMap;
        ValueMap frames;
        // x is the left edge of the next frame. Widths 72 and 40 put the second frame at 74 and
        // leave a page 116 wide, the gap of 2 after the last frame included. The starting height
        // of 1 and the max() on the width give an empty list a 1x1 page.
        int x = 0, height = 1;
        for (auto& f : list) {
            std::string size = "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
            frames[f.name] = ValueMap{{"frame", "{{" + std::to_string(x) + ",0}," + size + "}"},
                                      {"offset", "{0,0}"},
                                      {"rotated", false},
                                      {"sourceColorRect", "{{0,0}," + size + "}"},
                                      {"sourceSize", size}};
            x += f.width + 2;
            height = std::max(height, f.height);
        }
        // The page takes the plist's stem, so "screens.plist" gets "screens.png"; reusing
        // "atlas.plist" would replace the constructor's files.
        std::string page = std::filesystem::path(plistName).stem().string() + ".png";
        savePng(dir / page, std::max(x, 1), height, 0x8080ffff);
        ValueMap meta{{"format", 2}, {"textureFileName", page}};
        yume::writeFileAtomically((dir / plistName).string(),
                                  yume::plist::serialize(Value(ValueMap{{"frames", frames}, {"metadata", meta}})));
    }

    explicit Resources(const std::string& name) : dir(makeDir(name)) {
        savePng(dir / "atlas.png", 128, 64, 0xff0000ff);
        savePng(dir / "photo.png", 30, 30, 0x00ff00ff);
        using yume::Value;
        using yume::ValueMap;
        ValueMap frames{
            {"card.png", ValueMap{{"frame", "{{0,0},{40,60}}"}, {"offset", "{0,0}"}, {"rotated", false},
                                  {"sourceColorRect", "{{0,0},{40,60}}"}, {"sourceSize", "{40,60}"}}},
            {"wide.png", ValueMap{{"frame", "{{64,0},{60,20}}"}, {"offset", "{0,0}"}, {"rotated", true},
                                  {"sourceColorRect", "{{0,0},{60,20}}"}, {"sourceSize", "{60,20}"}}},
        };
        ValueMap meta{{"format", 2}, {"textureFileName", "atlas.png"}, {"size", "{128,64}"}};
        yume::writeFileAtomically((dir / "atlas.plist").string(),
                                  yume::plist::serialize(Value(ValueMap{{"frames", frames}, {"metadata", meta}})));
        auto& files = yume::FileUtils::shared();
        files.setResourceRoot(dir.string());
        files.setWritablePath((dir / "writable").string());
        files.setSearchPaths({});
        // The cache is shared by the whole process: frames left by an earlier fixture under the
        // same names must not answer for the new files.
        yume::SpriteFrameCache::shared().removeAll();
    }
    ~Resources() { std::filesystem::remove_all(dir); }
};

} // namespace fixture
