/*
 * Backs the settings switches and the shared buttons with the key store, so a choice made on one
 * screen holds on the next. Each toggle reads its switch from the store, changes it there and
 * flushes at once; the object keeps no copy of the switches. The configuration, in contrast, lives
 * in members and is there only after loadConfig() has run, which storeLink() and through it the
 * review button build on. The way back to the title is a callback installed from outside.
 */
#include "progress/shared_object.h"

#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "platform/social_setting.h"
#include "progress/keys.h"

using namespace yume;
namespace keys = progress::keys;

namespace {
// Built on first use, so it can be set or read at any point of start-up. Handing out a reference
// lets setTitleSwitcher() and buttonTitle() work on the same function, which is empty until one is
// installed.
std::function<void()>& titleSwitcher() {
    static std::function<void()> switcher;
    return switcher;
}
void playTap() { AudioEngine::shared().playEffect("se_tap.mp3"); }
} // namespace

SharedObject& SharedObject::shared() {
    static SharedObject* instance = [] {
        auto* object = new SharedObject();
        object->retain(); // never released: lives to the end of the process
        object->init();
        return object;
    }();
    return *instance;
}

bool SharedObject::getEnableBgm() const { return progress::get(keys::kIsEnableBgm); }
bool SharedObject::getEnableSe() const { return progress::get(keys::kIsEnableSe); }
bool SharedObject::getEnableVibe() const { return progress::get(keys::kIsEnableVibe); }

void SharedObject::toggleBgm() {
    playTap();
    bool on = getEnableBgm();
    // `on` is the state before the tap, so the volume goes to the opposite side: 0 when the music
    // was on.
    AudioEngine::shared().setBackgroundMusicVolume(on ? 0.0f : 1.0f);
    progress::set(keys::kIsEnableBgm, !on);
    progress::flush();
}

void SharedObject::toggleSe() {
    auto& audio = AudioEngine::shared();
    if (getEnableSe()) {
        audio.setEffectsVolume(0.0f);
        progress::set(keys::kIsEnableSe, false);
    } else {
        playTap();
        audio.setEffectsVolume(1.0f);
        progress::set(keys::kIsEnableSe, true);
    }
    progress::flush();
}

void SharedObject::toggleVibe() {
    playTap();
    progress::set(keys::kIsEnableVibe, !getEnableVibe());
    progress::flush();
}

// Brings the audio engine in line with the store without changing a switch; running it again gives
// the same volumes.
void SharedObject::reflectSound() {
    auto& audio = AudioEngine::shared();
    audio.setBackgroundMusicVolume(getEnableBgm() ? 1.0f : 0.0f);
    audio.setEffectsVolume(getEnableSe() ? 1.0f : 0.0f);
}

void SharedObject::loadConfig() {
    ValueMap config = FileUtils::shared().getValueMapFromFile("config.plist");
    setConfigDic(config);
    setWordList(valueAt(config, "word").asValueVector());
    setWordDescList(valueAt(config, "word_desc").asValueVector());
}

std::string SharedObject::storeLink() const {
    std::string link = valueAt(_configDic, "store_url").asString();
    return link.empty() ? kDefaultStoreLink : link;
}

void SharedObject::buttonGamefeat(Ref*) {
    playTap();
    // On the disk before the ad wall takes over, so the time is kept even if the player does not
    // come back.
    progress::set(keys::kLastTap, static_cast<int>(Clock::shared().now()));
    progress::flush();
    SocialSetting::showGamefeatWallAd();
}

void SharedObject::buttonReview(Ref*) {
    playTap();
    SocialSetting::rateAndReviewApp(storeLink());
    // Stored at once: a player who quits right after rating is never asked again.
    progress::set(keys::kBtnReview, 1);
    progress::flush();
}

void SharedObject::buttonTitle(Ref*) {
    playTap();
    // Calling an empty std::function throws, hence the test.
    if (titleSwitcher())
        titleSwitcher()();
    else
        log("#### no way back to the title");
}

void SharedObject::setTitleSwitcher(std::function<void()> switcher) { titleSwitcher() = std::move(switcher); }
