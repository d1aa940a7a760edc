#pragma once
// Sound through Web Audio: the browser decodes each file once (music and effects alike) from the
// content pack; every source is mixed with the desktop's headroom, and the mix goes through a
// limiter holding peaks under the same ceiling. Browsers keep sound off until the player first
// touches the page; the page resumes the audio context then, and what was asked before plays
// from there (music) or is let go (effects).
#include <string>

#include "engine/services/audio.h"

namespace yume {

class WebAudio : public AudioEngine {
public:
    WebAudio();
    void playBackgroundMusic(const std::string& name, bool loop = true) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return _musicVolume; }

    int playEffect(const std::string& name) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return _effectsVolume; }
    void preloadEffect(const std::string& name) override;

private:
    std::string _musicPath;
    bool _musicPlaying = false;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    int _nextEffectId = 1;
};

} // namespace yume
