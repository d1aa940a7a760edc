#pragma once
// Sound through SDL_mixer: music streamed from one file at a time, effects decoded once (those
// preloaded on a thread of their own) and kept.
// Every source is mixed with headroom and the mix goes through a peak limiter (PeakLimiter), so
// sounds that overlap never clip.
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>

#include "engine/backends/sdl/effect_loader.h"
#include "engine/backends/sdl/peak_limiter.h"
#include "engine/services/audio.h"

namespace yume {

class SdlAudio : public AudioEngine {
  public:
    // Opens the audio device; null (with a log line) when there is none or one is already open.
    static std::unique_ptr<SdlAudio> create();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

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
    explicit SdlAudio(std::unique_ptr<PeakLimiter> limiter) : _limiter(std::move(limiter)) {}
    Mix_Chunk* effectChunk(const std::string& name);
    // Runs on the audio thread, on the finished mix.
    static void limitMix(void* limiter, Uint8* stream, int bytes);

    std::unique_ptr<PeakLimiter> _limiter; // touched only by the audio thread once installed

    Mix_Music* _music = nullptr;
    std::string _musicPath;
    std::map<std::string, Mix_Chunk*> _chunks; // by full path
    EffectLoader _preloads; // effects being decoded, taken into _chunks when first played
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    int _nextEffectId = 1;
};

} // namespace yume
