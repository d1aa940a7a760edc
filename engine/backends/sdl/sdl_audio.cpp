#include "engine/backends/sdl/sdl_audio.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/log.h"

namespace yume {

namespace {

constexpr int kEffectChannels = 16;
bool deviceOpen = false; // SDL_mixer has one device per process
// After a device failed to open, SDL's audio stays up until SDL_Quit: shutting it down waits for
// SDL's device watcher to wake, up to a tenth of a second of start-up spent on no sound at all.
bool audioLeftUp = false;

// Mixed with headroom: the limiter at the end of the mix makes up for it.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * PeakLimiter::kHeadroom * MIX_MAX_VOLUME));
}

// Sound files are loaded by what they contain, not by their extension: the content pack ships
// WAV data under ".mp3" names. The *_RW loaders sniff the header.
Mix_Music* loadMusic(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    return rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
}

} // namespace

std::unique_ptr<SdlAudio> SdlAudio::create() {
    if (deviceOpen) {
        log("#### audio device already open; not opening another");
        return nullptr;
    }
    const bool alreadyUp = audioLeftUp && SDL_WasInit(SDL_INIT_AUDIO) != 0;
    audioLeftUp = false;
    if (!alreadyUp && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("#### no audio device: %s; sound is off", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG); // optional decoders; WAV needs none
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        log("#### cannot open the audio device: %s; sound is off", Mix_GetError());
        Mix_Quit();
        audioLeftUp = true;
        return nullptr;
    }
    Mix_AllocateChannels(kEffectChannels);
    deviceOpen = true;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    std::unique_ptr<SdlAudio> audio(new SdlAudio(std::make_unique<PeakLimiter>(frequency, channels)));
    // The device takes the format asked for (SDL converts when the hardware differs).
    if (format == AUDIO_S16SYS)
        Mix_SetPostMix(&SdlAudio::limitMix, audio->_limiter.get());
    else
        log("#### audio format %#x: mixed without the limiter", format);
    Mix_VolumeMusic(mixerVolume(audio->_musicVolume));
    Mix_Volume(-1, mixerVolume(audio->_effectsVolume));
    return audio;
}

void SdlAudio::limitMix(void* limiter, Uint8* stream, int bytes) {
    if (bytes <= 0) return;
    static_cast<PeakLimiter*>(limiter)->process(reinterpret_cast<int16_t*>(stream),
                                                static_cast<size_t>(bytes) / sizeof(int16_t));
}

SdlAudio::~SdlAudio() {
    _preloads.stop(); // while the mixer is still open
    Mix_SetPostMix(nullptr, nullptr); // before the limiter goes
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    if (_music) Mix_FreeMusic(_music);
    for (auto& [path, chunk] : _chunks)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

void SdlAudio::playBackgroundMusic(const std::string& name, bool loop) {
    std::string path = resolveSound(name);
    if (path.empty()) return;
    if (path != _musicPath || !_music) {
        Mix_Music* music = loadMusic(path);
        if (!music) {
            log("#### cannot play music %s: %s", name.c_str(), Mix_GetError());
            return;
        }
        Mix_HaltMusic();
        if (_music) Mix_FreeMusic(_music);
        _music = music;
        _musicPath = path;
    }
    if (Mix_PlayMusic(_music, loop ? -1 : 1) != 0)
        log("#### cannot play music %s: %s", name.c_str(), Mix_GetError());
    Mix_VolumeMusic(mixerVolume(_musicVolume));
}

void SdlAudio::stopBackgroundMusic() {
    Mix_HaltMusic();
}
void SdlAudio::pauseBackgroundMusic() {
    Mix_PauseMusic();
}
void SdlAudio::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}

bool SdlAudio::isBackgroundMusicPlaying() const {
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudio::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampVolume(volume);
    Mix_VolumeMusic(mixerVolume(_musicVolume));
}

Mix_Chunk* SdlAudio::effectChunk(const std::string& name) {
    std::string path = resolveSound(name);
    if (path.empty()) return nullptr;
    auto it = _chunks.find(path);
    if (it != _chunks.end()) return it->second;
    // Waited for when it is being preloaded, else decoded here.
    std::string error;
    Mix_Chunk* chunk = _preloads.take(path, error);
    if (!chunk) {
        log("#### cannot load effect %s: %s", name.c_str(), error.c_str());
        return nullptr;
    }
    _chunks.emplace(path, chunk);
    return chunk;
}

int SdlAudio::playEffect(const std::string& name) {
    Mix_Chunk* chunk = effectChunk(name);
    if (!chunk) return 0;
    // With every channel busy the effect is dropped, as a phone's sound pool would.
    if (Mix_PlayChannel(-1, chunk, 0) < 0) return 0;
    return _nextEffectId++;
}

void SdlAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
}
void SdlAudio::pauseAllEffects() {
    Mix_Pause(-1);
}
void SdlAudio::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlAudio::setEffectsVolume(float volume) {
    _effectsVolume = clampVolume(volume);
    Mix_Volume(-1, mixerVolume(_effectsVolume));
}

void SdlAudio::preloadEffect(const std::string& name) {
    std::string path = resolveSound(name);
    if (!path.empty() && !_chunks.count(path)) _preloads.start(path);
}

} // namespace yume
