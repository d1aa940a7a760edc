/*
 * Plays music and effects through an audio graph kept by the page's script, while the class
 * resolves names to paths and remembers volumes and the music state. The constructor builds the
 * graph; later calls look it up at Module.yumeAudio and do nothing there when the browser has no
 * Web Audio. Decoding is asynchronous, so before a source starts, music rechecks what is wanted
 * and effects check how late they are. Both kinds run in one audio context, so suspending it for
 * either halts both.
 */
#include "engine/backends/web/web_audio.h"

#include <emscripten.h>

#include "engine/backends/sdl/peak_limiter.h"
#include "engine/core/log.h"
#include "engine/services/files.h"

namespace {

// The audio graph lives in the page's script: Module.yumeAudio. Buffers are decoded from the
// pack's bytes in MEMFS and kept by path.
EM_JS(void, web_audio_start, (float headroom, float ceiling, float release), {
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) { console.log("yumegatari: no Web Audio here; the game is silent"); return; }
    const ctx = new AC();
    const limiter = ctx.createDynamicsCompressor();
    limiter.threshold.value = 20 * Math.log10(ceiling);
    limiter.knee.value = 0;
    limiter.ratio.value = 20;
    limiter.attack.value = 0;
    limiter.release.value = release;
    const makeUp = ctx.createGain();
    makeUp.gain.value = 1 / headroom;
    makeUp.connect(limiter);
    limiter.connect(ctx.destination);
    const bus = (volume) => { const g = ctx.createGain(); g.gain.value = headroom * volume; g.connect(makeUp); return g; };
    const a = Module.yumeAudio = { ctx, music: bus(1), effects: bus(1), headroom, buffers: new Map(), pending: new Map(),
                                   playing: new Set(), song: null, songPath: "", songLoop: true, songWanted: false };
    a.decode = (path) => {
        if (a.buffers.has(path)) return Promise.resolve(a.buffers.get(path));
        if (a.pending.has(path)) return a.pending.get(path);
        let bytes;
        try { bytes = FS.readFile(path); } catch (e) { return Promise.resolve(null); }
        const p = ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
            .then(b => { a.buffers.set(path, b); a.pending.delete(path); return b; })
            .catch(() => { console.log("yumegatari: cannot decode sound " + path); a.pending.delete(path); return null; });
        a.pending.set(path, p);
        return p;
    };
    a.startSong = () => {
        if (!a.songWanted || a.song || ctx.state !== "running") return;
        const path = a.songPath;
        a.decode(path).then(b => {
            if (!b || !a.songWanted || a.song || a.songPath !== path) return;
            const s = ctx.createBufferSource();
            s.buffer = b; s.loop = a.songLoop; s.connect(a.music);
            s.onended = () => { if (a.song === s) { a.song = null; if (!a.songLoop) a.songWanted = false; } };
            a.song = s; s.start();
        });
    };
    a.stopSong = () => { if (a.song) { const s = a.song; a.song = null; try { s.stop(); } catch (e) {} } };
    // Sound starts at the first touch or key: browsers refuse it before.
    const unlock = () => { ctx.resume().then(() => a.startSong()); };
    for (const type of ["pointerdown", "keydown", "touchstart"]) window.addEventListener(type, unlock, { capture: true });
});

// The wish is recorded before the start is tried, so music asked for while the context is still
// locked begins once the first touch resumes it. stopSong() clears a.song before stopping the
// source, so the old source's late onended cannot wipe out the new song's state.
EM_JS(void, web_audio_music, (const char* path, int loop), {
    const a = Module.yumeAudio; if (!a) return;
    a.stopSong();
    a.songPath = UTF8ToString(path); a.songLoop = !!loop; a.songWanted = true;
    a.startSong();
});

// Clearing songWanted also cancels a song still being decoded, as startSong() checks it again
// before making a source.
EM_JS(void, web_audio_stop_music, (), {
    const a = Module.yumeAudio; if (!a) return;
    a.songWanted = false; a.stopSong();
});

// Pausing suspends the whole context: music and effects stop where they are and go on from there.
EM_JS(void, web_audio_suspend, (int suspend), {
    const a = Module.yumeAudio; if (!a) return;
    if (suspend) a.ctx.suspend(); else if (navigator.userActivation === undefined || navigator.userActivation.hasBeenActive) a.ctx.resume();
});

// The headroom factor must stay in here because the make-up gain divides it out after the buses:
// with a headroom of 0.5, volume 0.8 sets the bus to 0.4, and the make-up gain of 2 restores 0.8.
EM_JS(void, web_audio_volume, (int music, float volume), {
    const a = Module.yumeAudio; if (!a) return;
    (music ? a.music : a.effects).gain.value = a.headroom * volume;
});

// The path is copied to a script string before the call returns, so the caller's buffer need not
// outlive it. Lateness is measured on the context's clock in seconds: asked at 10.0, a decode
// ready at 10.2 still plays and one ready at 10.3 is dropped.
EM_JS(void, web_audio_effect, (const char* path), {
    const a = Module.yumeAudio; if (!a || a.ctx.state !== "running") return;
    const asked = a.ctx.currentTime;
    a.decode(UTF8ToString(path)).then(b => {
        // An effect decoded too late for its moment is let go rather than played out of time.
        if (!b || a.ctx.currentTime - asked > 0.25) return;
        const s = a.ctx.createBufferSource();
        s.buffer = b; s.connect(a.effects);
        a.playing.add(s); s.onended = () => a.playing.delete(s);
        s.start();
    });
});

EM_JS(void, web_audio_stop_effects, (), {
    const a = Module.yumeAudio; if (!a) return;
    for (const s of a.playing) { try { s.stop(); } catch (e) {} }
    a.playing.clear();
});

// Decoding needs no running context, so it can go ahead before the first touch; a play that
// follows shares the pending decode or finds the finished buffer.
EM_JS(void, web_audio_preload, (const char* path), {
    const a = Module.yumeAudio; if (a) a.decode(UTF8ToString(path));
});

std::string soundPath(const std::string& name) { return yume::FileUtils::shared().fullPathForFilename(name); }

} // namespace

namespace yume {

WebAudio::WebAudio() { web_audio_start(PeakLimiter::kHeadroom, PeakLimiter::kCeiling, PeakLimiter::kReleaseSeconds); }

void WebAudio::playBackgroundMusic(const std::string& name, bool loop) {
    // The name is resolved before anything changes, so a missing file leaves the current music
    // playing.
    const std::string path = soundPath(name);
    if (path.empty()) {
        log("#### music %s not found", name.c_str());
        return;
    }
    _musicPath = path;
    _musicPlaying = true;
    web_audio_music(path.c_str(), loop ? 1 : 0);
}

void WebAudio::stopBackgroundMusic() {
    _musicPlaying = false;
    web_audio_stop_music();
}

void WebAudio::pauseBackgroundMusic() { web_audio_suspend(1); }
// Pauses are not counted: one resume, for music or effects, undoes them all.
void WebAudio::resumeBackgroundMusic() { web_audio_suspend(0); }
bool WebAudio::isBackgroundMusicPlaying() const { return _musicPlaying; }

void WebAudio::setBackgroundMusicVolume(float volume) {
    // Out-of-range values are pulled to the nearest end, so 1.5 is stored and reported as 1.0.
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    web_audio_volume(1, _musicVolume);
}

int WebAudio::playEffect(const std::string& name) {
    const std::string path = soundPath(name);
    if (path.empty()) {
        log("#### effect %s not found", name.c_str());
        return 0;
    }
    web_audio_effect(path.c_str());
    // Ids start at 1, which leaves 0 for a file not found; one is handed out even when the page
    // drops the effect.
    return _nextEffectId++;
}

void WebAudio::stopAllEffects() { web_audio_stop_effects(); }
void WebAudio::pauseAllEffects() { web_audio_suspend(1); }
void WebAudio::resumeAllEffects() { web_audio_suspend(0); }

void WebAudio::setEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    web_audio_volume(0, _effectsVolume);
}

void WebAudio::preloadEffect(const std::string& name) {
    const std::string path = soundPath(name);
    // A missing file is passed over without a log line here; playEffect() reports it.
    if (!path.empty()) web_audio_preload(path.c_str());
}

} // namespace yume
