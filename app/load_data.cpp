#include "app/load_data.h"

#include "engine/assets/sprite_frame.h"
#include "engine/core/log.h"
#include "engine/services/audio.h"

using namespace yume;

LoadData& LoadData::shared() {
    static LoadData instance;
    return instance;
}

void LoadData::loadImages() {
    auto& cache = SpriteFrameCache::shared();
    for (size_t i = 0; i < kAtlases.size(); ++i) {
        cache.addSpriteFramesWithFile(kAtlases[i]);
        const size_t loaded = i + 1;
        if (loaded == 5) log("png load cpmplete");
        if (loaded == 6) log("card load cpmplete");
        if (loaded == 7) log("jpg load cpmplete 7");
        if (loaded == kAtlases.size()) log("jpg load cpmplete");
    }
    log("################# LoadData::loadImages 1");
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
    if (Ptr<Sprite> sprite = Sprite::create(imageFile)) return sprite;
    return spriteOrEmpty(fallbackFrame);
}
