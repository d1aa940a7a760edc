#pragma once
// The silent audio engine of the headless runs: it keeps the same music and volume state a real
// device would and records every call, in order, for tests to assert on.
#include <string>
#include <vector>

#include "engine/services/audio.h"

namespace yume {

struct AudioEvent {
    enum class Kind {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        MusicVolume,
        PlayEffect,
        StopAllEffects,
        PauseAllEffects,
        ResumeAllEffects,
        EffectsVolume,
        PreloadEffect,
    };
    Kind kind;
    std::string name;    // the sound asked for (play and preload events)
    float volume = 0.0f; // the music or effects volume in force after the call
    bool loop = false;   // PlayMusic
    int effectId = 0;    // PlayEffect: the id returned
    bool found = true;   // false when no file has that name (nothing was played or loaded)
};

class RecordingAudio : public AudioEngine {
  public:
    // Installs a fresh recorder as the shared engine and returns it.
    static RecordingAudio& installNew();

    void playBackgroundMusic(const std::string& name, bool loop = true) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return _music == MusicState::Playing; }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return _musicVolume; }

    int playEffect(const std::string& name) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return _effectsVolume; }
    void preloadEffect(const std::string& name) override;

    const std::vector<AudioEvent>& events() const { return _events; }
    // Names of every effect the game asked to play, in order (found or not).
    std::vector<std::string> effectsPlayed() const;
    int countOf(AudioEvent::Kind kind) const;
    // The track playing or paused; empty when stopped.
    const std::string& currentMusic() const { return _track; }
    bool isBackgroundMusicPaused() const { return _music == MusicState::Paused; }
    bool isPreloaded(const std::string& name) const;
    void clearEvents() { _events.clear(); }

  private:
    enum class MusicState { Stopped, Playing, Paused };
    AudioEvent& record(AudioEvent::Kind kind, float volume);

    std::vector<AudioEvent> _events;
    std::vector<std::string> _preloaded;
    MusicState _music = MusicState::Stopped;
    std::string _track;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    int _nextEffectId = 1;
};

} // namespace yume
