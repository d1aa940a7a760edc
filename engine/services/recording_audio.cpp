/*
 * Turns the calls that play, stop, pause, resume, preload or set a volume into events on one list,
 * and moves a small music state and two volumes along with them. Calls that name a sound ask
 * soundExists() first, so an unknown name still leaves an event but changes no track, id or
 * preloaded name. The queries at the end scan what was gathered.
 */
#include "engine/services/recording_audio.h"

#include <algorithm>

namespace yume {

RecordingAudio& RecordingAudio::installNew() {
    auto recorder = std::make_unique<RecordingAudio>();
    // Taken before the move: afterwards recorder is null, while the object itself stays at the
    // same address under its new owner.
    RecordingAudio& ref = *recorder;
    AudioEngine::install(std::move(recorder));
    return ref;
}

// The reference points into _events, so fill it in before the next record() or clearEvents(),
// either of which can leave it dangling.
AudioEvent& RecordingAudio::record(AudioEvent::Kind kind, float volume) {
    AudioEvent event;
    event.kind = kind;
    event.volume = volume;
    return _events.emplace_back(std::move(event));
}

void RecordingAudio::playBackgroundMusic(const std::string& name, bool loop) {
    const bool found = soundExists(name);
    auto& event = record(AudioEvent::Kind::PlayMusic, _musicVolume);
    event.name = name;
    event.loop = loop;
    event.found = found;
    if (!found) return; // the current track, if any, goes on
    _track = name;
    _music = MusicState::Playing;
}

void RecordingAudio::stopBackgroundMusic() {
    record(AudioEvent::Kind::StopMusic, _musicVolume);
    _track.clear();
    _music = MusicState::Stopped;
}

void RecordingAudio::pauseBackgroundMusic() {
    record(AudioEvent::Kind::PauseMusic, _musicVolume);
    // Only a playing track can be paused, so a pause after a stop leaves Stopped and a later
    // resume starts nothing.
    if (_music == MusicState::Playing) _music = MusicState::Paused;
}

void RecordingAudio::resumeBackgroundMusic() {
    record(AudioEvent::Kind::ResumeMusic, _musicVolume);
    if (_music == MusicState::Paused) _music = MusicState::Playing;
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampVolume(volume);
    record(AudioEvent::Kind::MusicVolume, _musicVolume);
}

int RecordingAudio::playEffect(const std::string& name) {
    const bool found = soundExists(name);
    auto& event = record(AudioEvent::Kind::PlayEffect, _effectsVolume);
    event.name = name;
    event.found = found;
    // Only a found sound uses up an id: on a fresh recorder, found, missing, found returns 1, 0,
    // 2.
    if (found) event.effectId = _nextEffectId++;
    return event.effectId;
}

void RecordingAudio::stopAllEffects() {
    record(AudioEvent::Kind::StopAllEffects, _effectsVolume);
}
void RecordingAudio::pauseAllEffects() {
    record(AudioEvent::Kind::PauseAllEffects, _effectsVolume);
}
void RecordingAudio::resumeAllEffects() {
    record(AudioEvent::Kind::ResumeAllEffects, _effectsVolume);
}

void RecordingAudio::setEffectsVolume(float volume) {
    _effectsVolume = clampVolume(volume);
    record(AudioEvent::Kind::EffectsVolume, _effectsVolume);
}

void RecordingAudio::preloadEffect(const std::string& name) {
    const bool found = soundExists(name);
    auto& event = record(AudioEvent::Kind::PreloadEffect, _effectsVolume);
    event.name = name;
    event.found = found;
    // Repeated preloads each leave an event, but the name is kept once.
    if (found && !isPreloaded(name)) _preloaded.push_back(name);
}

std::vector<std::string> RecordingAudio::effectsPlayed() const {
    std::vector<std::string> names;
    for (auto& e : _events)
        if (e.kind == AudioEvent::Kind::PlayEffect) names.push_back(e.name);
    return names;
}

int RecordingAudio::countOf(AudioEvent::Kind kind) const {
    return static_cast<int>(
        std::count_if(_events.begin(), _events.end(), [kind](auto& e) { return e.kind == kind; }));
}

bool RecordingAudio::isPreloaded(const std::string& name) const {
    return std::find(_preloaded.begin(), _preloaded.end(), name) != _preloaded.end();
}

} // namespace yume
