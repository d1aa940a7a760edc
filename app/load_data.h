#pragma once
// The game's fixed asset set: the texture atlases and the preloaded sound effects.
#include <array>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/nodes/sprite.h"

class LoadData {
public:
    static LoadData& shared();

    static constexpr std::array<const char*, 9> kAtlases = {
        "sprite8Texture1.plist",   "sprite8Texture2.plist",   "sprite8Texture3.plist",
        "sprite32Texture1.plist",  "sprite32Texture2.plist",  "cardTexture1.plist",
        "spriteJpgTexture1.plist", "spriteJpgTexture2.plist", "spriteJpgTexture3.plist",
    };
    static constexpr std::array<const char*, 11> kPreloadedEffects = {
        "se_counter.mp3", "se_tap.mp3",  "se_slap.mp3",   "se_slap2.mp3",  "se_throw.mp3",    "se_syu.mp3",
        "se_yaku.mp3",    "se_yaku2.mp3", "se_taiko.mp3", "se_taiko2.mp3", "se_tsutsumi.mp3",
    };

    // Adds every atlas's frames to the frame cache, in order; a missing atlas is skipped (logged).
    void loadImages();
    // Empty when the `needed` frames (the cards: Card::frameNames()) and the dummy frames that
    // stand in for missing pictures are all loaded. Otherwise one line for the player saying what
    // is missing: without them a match would show a table with no cards that never moves on.
    std::string missingFrames(const std::vector<std::string>& needed) const;
    // The pages holding those frames start decoding (on the loader threads, where a window runs
    // them), so that checking them soon after waits little.
    void startDecoding(const std::vector<std::string>& needed) const;
    // Empty when the pages holding those frames decode, found out now (waiting for the loader
    // threads at them); otherwise one line for the player naming the page that does not: a
    // damaged page would leave every screen drawn from it without its pictures. Other pages
    // are decoded only when first drawn, and a page that fails then is only logged.
    std::string undecodableFrames(const std::vector<std::string>& needed) const;
    void loadSounds();
    // A new sprite of the atlas frame `name`; null when no loaded atlas has it.
    yume::Ptr<yume::Sprite> spriteWithName(const std::string& name) const;
    // The same, but an empty sprite (logged) when the frame is missing, so a screen still builds.
    yume::Ptr<yume::Sprite> spriteOrEmpty(const std::string& name) const;
    // A separate image file found through the search paths (the season's pictures); the atlas
    // frame `fallbackFrame` when there is no such file.
    yume::Ptr<yume::Sprite> imageOr(const std::string& imageFile, const std::string& fallbackFrame) const;
    // A character's own picture "char_<kind>_<charNo>.png" (kind "img", "str" or "pr"), else its
    // atlas stand-in "char_<kind>_dummy.png".
    yume::Ptr<yume::Sprite> characterPicture(const char* kind, int charNo) const;

private:
    LoadData() = default;
    std::vector<std::string> _unloadedAtlases; // by the last loadImages()
};
