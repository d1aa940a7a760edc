/*
 * Fills the shared frame cache from the atlases, preloads the effects, checks that needed pictures
 * are usable and builds sprites with fallbacks. loadImages has to run before the checks and the
 * atlas sprites, which look frames up by name in that cache. The checks go from cheap to costly:
 * first whether the names exist, then whether the pages behind them decode, with startDecoding
 * called in between to shorten the wait.
 */
#include "app/load_data.h"

#include <algorithm>
#include <utility>

#include "engine/assets/sprite_frame.h"
#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "engine/services/files.h"

using namespace yume;

LoadData& LoadData::shared() {
    static LoadData instance;
    return instance;
}

void LoadData::loadImages() {
    auto& cache = SpriteFrameCache::shared();
    _unloadedAtlases.clear();
    for (size_t i = 0; i < kAtlases.size(); ++i) {
        if (!cache.addSpriteFramesWithFile(kAtlases[i])) _unloadedAtlases.emplace_back(kAtlases[i]);
        // Counts atlases tried, not loaded: a failed one still advances it, so these progress
        // lines appear either way.
        const size_t loaded = i + 1;
        if (loaded == 5) log("png load cpmplete");
        if (loaded == 6) log("card load cpmplete");
        if (loaded == 7) log("jpg load cpmplete 7");
        if (loaded == kAtlases.size()) log("jpg load cpmplete");
    }
    log("################# LoadData::loadImages 1");
}

namespace {

// The stand-ins of pictures that may be missing; without them a missing picture has no fallback.
constexpr std::array<const char*, 4> kDummyFrames = {"char_img_dummy.png", "char_str_dummy.png",
                                                     "char_pr_dummy.png", "item_dummy.jpg"};

std::vector<std::string> withDummyFrames(const std::vector<std::string>& needed) {
    // The dummies go first, so a missing dummy is reported before any missing frame of the
    // caller's.
    std::vector<std::string> names(kDummyFrames.begin(), kDummyFrames.end());
    names.insert(names.end(), needed.begin(), needed.end());
    return names;
}

// Each page holding one of the frames named, once, with the first of its frames named.
std::vector<std::pair<Texture*, std::string>> pagesOf(const std::vector<std::string>& names) {
    std::vector<std::pair<Texture*, std::string>> pages;
    for (const std::string& name : names) {
        const SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(name);
        // A frame that is not in the cache has no page to check and is passed over, so an empty
        // answer from undecodableFrames does not prove that the frames exist; missingFrames tells
        // that.
        if (!frame) continue;
        Texture* page = frame->getTexture();
        // Many frames share one page, so pages are compared by texture pointer and each is wanted
        // or decoded once.
        if (std::ranges::none_of(pages, [page](const auto& known) { return known.first == page; }))
            pages.emplace_back(page, name);
    }
    return pages;
}

} // namespace

std::string LoadData::missingFrames(const std::vector<std::string>& needed) const {
    const auto& cache = SpriteFrameCache::shared();
    for (const std::string& name : withDummyFrames(needed)) {
        if (cache.getSpriteFrameByName(name)) continue;
        std::string atlases;
        // Names every atlas that failed, since the cache cannot tell which one should have held
        // the frame.
        for (const std::string& atlas : _unloadedAtlases)
            atlases += (atlases.empty() ? "" : ", ") + atlas;
        return "the game's pictures cannot be loaded: no frame \"" + name + "\"" +
               (atlases.empty() ? std::string() : " (could not load " + atlases + ")") + " under " +
               FileUtils::shared().getResourceRoot();
    }
    return {};
}

void LoadData::startDecoding(const std::vector<std::string>& needed) const {
    for (const auto& [page, frame] : pagesOf(withDummyFrames(needed))) page->want();
}

std::string LoadData::undecodableFrames(const std::vector<std::string>& needed) const {
    for (const auto& [page, frame] : pagesOf(withDummyFrames(needed))) {
        if (page->decodes()) continue;
        return "the game's pictures cannot be loaded: cannot decode " + page->getPath() + " (frame \"" + frame + "\")";
    }
    return {};
}

void LoadData::loadSounds() {
    auto& audio = AudioEngine::shared();
    for (const char* effect : kPreloadedEffects) audio.preloadEffect(effect);
    log("################# LoadData::loadSounds 1");
}

Ptr<Sprite> LoadData::spriteWithName(const std::string& name) const { return Sprite::createWithSpriteFrameName(name); }

Ptr<Sprite> LoadData::spriteOrEmpty(const std::string& name) const {
    if (Ptr<Sprite> sprite = spriteWithName(name)) return sprite;
    log("#### no frame %s", name.c_str());
    return Sprite::create();
}

Ptr<Sprite> LoadData::imageOr(const std::string& imageFile, const std::string& fallbackFrame) const {
    // Falls back in two steps: the image file, then the atlas frame, then an empty sprite with a
    // log line.
    if (Ptr<Sprite> sprite = Sprite::create(imageFile)) return sprite;
    return spriteOrEmpty(fallbackFrame);
}

Ptr<Sprite> LoadData::characterPicture(const char* kind, int charNo) const {
    // For kind "img" and number 12 this tries char_img_12.png, then the frame char_img_dummy.png,
    // which is among the dummies that missingFrames checks.
    const std::string prefix = std::string("char_") + kind + "_";
    return imageOr(prefix + std::to_string(charNo) + ".png", prefix + "dummy.png");
}
