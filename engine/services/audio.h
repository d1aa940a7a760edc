#pragma once
// Music and sound effects. The game reaches the installed engine through AudioEngine::shared();
// the desktop program installs SdlAudio when a device opens, everything else keeps the silent
// RecordingAudio.
#include <memory>
#include <set>
#include <string>

namespace yume {

class AudioEngine {
  public:
    virtual ~AudioEngine() = default;

    // The installed engine; a RecordingAudio until something else is installed.
    static AudioEngine& shared();
    // Replaces the installed engine (null installs a fresh RecordingAudio).
    static void install(std::unique_ptr<AudioEngine> engine);

    // Music: one track at a time; playing another replaces it. Pausing keeps the track and its
    // position for resume; isBackgroundMusicPlaying() is false while paused.
    virtual void playBackgroundMusic(const std::string& name, bool loop = true) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    // Volumes are 0..1; values outside are clamped.
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;

    // Returns an id for the started effect, 0 when nothing could be played.
    virtual int playEffect(const std::string& name) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
    virtual void preloadEffect(const std::string& name) = 0;

  protected:
    static float clampVolume(float volume);
    // The file behind a sound name, found through the search paths. Empty when there is none; a
    // missing name is logged the first time it is asked for.
    std::string resolveSound(const std::string& name);
    // Whether resolveSound() would find a file, without making its path (the same log line).
    bool soundExists(const std::string& name);

  private:
    void reportMissing(const std::string& name);

    std::set<std::string> _reportedMissing;
};

} // namespace yume
