/*
 * Tests the audio service through both of its engines: the recorder, which keeps a list of the
 * calls made, and the SDL mixer, which decodes and mixes for real. The fixture writes small WAV
 * files into a temporary folder and points the shared file lookup there, so the sound names
 * resolve without real content. Recorder tests read back events, volumes and music state. Mixer
 * tests choose an SDL driver through the environment before they create the engine, then query
 * SDL_mixer or read the samples written out. The peak limiter is also run alone on buffers built
 * here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/backends/sdl/peak_limiter.h"
#include "engine/backends/sdl/sdl_audio.h"
#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "engine/services/files.h"
#include "engine/services/recording_audio.h"

using namespace yume;
namespace fs = std::filesystem;
using Kind = AudioEvent::Kind;

namespace {

// A short 16-bit mono PCM WAV: what the content pack ships under ".mp3" names.
std::string wavBytes(int samples, int (*sample)(int) = [](int i) { return (i % 50) * 400; }) {
    // Appends the low bytes of v, lowest first, as WAV needs on any host. Negative samples work
    // too: -32767 becomes 0xFFFF8001 as uint32_t, and its low bytes 01 80 are the same number in
    // 16 bits.
    auto le = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const uint32_t rate = 22050, dataSize = static_cast<uint32_t>(samples) * 2;
    std::string w = "RIFF";
    // The RIFF size counts the bytes after this field: 36 for the rest of the header, plus the
    // data. For 4410 samples dataSize is 8820, so 8856 is written and the whole string is 8864
    // bytes.
    le(w, 36 + dataSize, 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
    le(w, 1, 2); // PCM
    le(w, 1, 2); // mono
    le(w, rate, 4);
    le(w, rate * 2, 4);
    le(w, 2, 2);
    le(w, 16, 2);
    w += "data";
    le(w, dataSize, 4);
    for (int i = 0; i < samples; ++i)
        le(w, static_cast<uint32_t>(sample(i)), 2);
    return w;
}

// Gives each test its own sound folder and puts shared state back afterwards. FileUtils and the
// installed AudioEngine belong to the whole process, so a change left behind would reach the tests
// that run next.
class Audio : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "yume_audio_XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and dir can only be
        // taken from tmpl after the call.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        fs::create_directories(dir / "sounds");
        for (const char* name : {"bgm_title.mp3", "bgm_game.mp3", "se_tap.mp3"})
            std::ofstream(dir / "sounds" / name, std::ios::binary) << wavBytes(4410);
        // This name resolves but its content cannot be decoded, which is a different failure from
        // a file that is missing.
        std::ofstream(dir / "sounds" / "se_broken.mp3", std::ios::binary) << "not a sound";
        savedRoot = FileUtils::shared().getResourceRoot();
        savedPaths = FileUtils::shared().getSearchPaths();
        FileUtils::shared().setResourceRoot(dir.string());
        FileUtils::shared().setSearchPaths({"sounds"});
    }
    void TearDown() override {
        AudioEngine::install(nullptr);
        FileUtils::shared().setResourceRoot(savedRoot);
        FileUtils::shared().setSearchPaths(savedPaths);
        fs::remove_all(dir);
    }

    fs::path dir;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

} // namespace

TEST_F(Audio, SharedEngineIsARecorderUntilAnotherIsInstalled) {
    AudioEngine::install(nullptr);
    EXPECT_NE(dynamic_cast<RecordingAudio*>(&AudioEngine::shared()), nullptr);
    RecordingAudio& rec = RecordingAudio::installNew();
    EXPECT_EQ(&AudioEngine::shared(), &rec);
}

TEST_F(Audio, RecorderKeepsEveryCallInOrderWithItsVolume) {
    RecordingAudio& audio = RecordingAudio::installNew();
    audio.preloadEffect("se_tap.mp3");
    audio.setEffectsVolume(0.0f);
    audio.setEffectsVolume(1.0f);
    int first = audio.playEffect("se_tap.mp3");
    int second = audio.playEffect("se_tap.mp3");
    audio.setBackgroundMusicVolume(0.25f);
    audio.playBackgroundMusic("bgm_title.mp3", false);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();

    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
    EXPECT_TRUE(audio.isPreloaded("se_tap.mp3"));
    EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"se_tap.mp3", "se_tap.mp3"}));
    std::vector<Kind> kinds;
    for (auto& e : audio.events())
        kinds.push_back(e.kind);
    EXPECT_EQ(kinds,
              (std::vector<Kind>{Kind::PreloadEffect, Kind::EffectsVolume, Kind::EffectsVolume,
                                 Kind::PlayEffect, Kind::PlayEffect, Kind::MusicVolume, Kind::PlayMusic,
                                 Kind::PauseAllEffects, Kind::ResumeAllEffects, Kind::StopAllEffects}));
    const auto& music = audio.events()[6];
    EXPECT_EQ(music.name, "bgm_title.mp3");
    EXPECT_FALSE(music.loop);
    EXPECT_FLOAT_EQ(music.volume, 0.25f);
    EXPECT_FLOAT_EQ(audio.events()[1].volume, 0.0f);
    // Event 3 is the first play. It carries the volume in force when it was called, 1.0 from event
    // 2, not the 0.0 of event 1.
    EXPECT_FLOAT_EQ(audio.events()[3].volume, 1.0f);
}

TEST_F(Audio, RecorderMusicStateFollowsPauseResumeAndStop) {
    RecordingAudio& audio = RecordingAudio::installNew();
    audio.resumeBackgroundMusic(); // nothing to resume
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("bgm_title.mp3", true);
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "bgm_title.mp3");
    audio.playBackgroundMusic("bgm_game.mp3", true);
    EXPECT_EQ(audio.currentMusic(), "bgm_game.mp3");
    audio.stopBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "");
}

TEST_F(Audio, VolumesAreClampedToTheUnitRange) {
    RecordingAudio& audio = RecordingAudio::installNew();
    // Each pair is an input and its expected value. NaN has its own case because it compares false
    // with every number, so a plain std::clamp would hand it back unchanged; here it must become
    // 0. The explicit std::pair fixes the element type for the braces after it.
    for (auto [in, out] : {std::pair{-0.5f, 0.0f}, {2.0f, 1.0f}, {0.5f, 0.5f}, {std::nanf(""), 0.0f}}) {
        audio.setBackgroundMusicVolume(in);
        audio.setEffectsVolume(in);
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), out);
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), out);
    }
}

TEST_F(Audio, MissingSoundIsLoggedOnceAndSkipped) {
    RecordingAudio& audio = RecordingAudio::installNew();
    audio.playBackgroundMusic("bgm_title.mp3", true);
    LogCapture log;
    audio.playBackgroundMusic("bgm_nowhere.mp3", true);
    EXPECT_EQ(audio.playEffect("se_nowhere.mp3"), 0);
    EXPECT_EQ(audio.playEffect("se_nowhere.mp3"), 0);
    audio.preloadEffect("se_nowhere.mp3");
    // Three calls name this file, two plays and a preload, yet one line is expected: the report is
    // per name, not per call.
    EXPECT_EQ(log.count("#### sound not found: se_nowhere.mp3"), 1);
    EXPECT_EQ(log.count("#### sound not found: bgm_nowhere.mp3"), 1);
    EXPECT_EQ(audio.currentMusic(), "bgm_title.mp3"); // the playing track goes on
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.isPreloaded("se_nowhere.mp3"));
    EXPECT_FALSE(audio.events().back().found);
}

// The real mixer on SDL's dummy driver: no sound card needed, but real decoding and channels.
TEST_F(Audio, SdlAudioPlaysThroughTheMixer) {
    {
        ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
        // An unknown driver must give null and a single log line. The inner scope ends this
        // capture before the next engine is created.
        LogCapture log;
        EXPECT_EQ(SdlAudio::create(), nullptr);
        EXPECT_EQ(log.lines().size(), 1u);
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL picks its driver from the environment when audio is initialised, so the variable is set
    // before create and removed right after, to keep it from later tests.
    auto audio = SdlAudio::create();
    ::unsetenv("SDL_AUDIODRIVER");
    if (!audio) GTEST_SKIP() << "no dummy audio driver here";
    EXPECT_EQ(SdlAudio::create(), nullptr); // one device per process

    audio->playBackgroundMusic("bgm_title.mp3", true); // WAV data under an .mp3 name
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    audio->playBackgroundMusic("bgm_game.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    // Every source is mixed with the limiter's headroom.
    const int full = static_cast<int>(MIX_MAX_VOLUME * PeakLimiter::kHeadroom);
    audio->setBackgroundMusicVolume(0.5f);
    // Passing -1 reads a volume without changing it. The result is in mixer steps, where
    // MIX_MAX_VOLUME is 128, not in the engine's range of 0 to 1.
    EXPECT_EQ(Mix_VolumeMusic(-1), full / 2);
    audio->setEffectsVolume(0.0f);
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    audio->setEffectsVolume(1.0f);
    EXPECT_EQ(Mix_Volume(0, -1), full);

    audio->preloadEffect("se_tap.mp3");
    int a = audio->playEffect("se_tap.mp3");
    int b = audio->playEffect("se_tap.mp3");
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    EXPECT_GE(Mix_Playing(-1), 1);
    audio->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);

    LogCapture log;
    EXPECT_EQ(audio->playEffect("se_broken.mp3"), 0);
    EXPECT_EQ(audio->playEffect("se_nowhere.mp3"), 0);
    audio->playBackgroundMusic("se_broken.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()); // the old track goes on
    // One line for each failed call: the broken effect, the missing effect and the broken music.
    // The indexes used further down rely on these three coming first.
    EXPECT_EQ(log.lines().size(), 3u);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    // Preloads are decoded on a thread of their own: a play waits for its effect, and one that
    // cannot be decoded is logged each time it is played, as one never preloaded is. An effect
    // still being decoded when the device closes goes with it.
    std::ofstream(dir / "sounds" / "se_slap.mp3", std::ios::binary) << wavBytes(4410);
    for (const char* name : {"se_broken.mp3", "se_slap.mp3"}) audio->preloadEffect(name);
    EXPECT_GT(audio->playEffect("se_slap.mp3"), 0);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(audio->playEffect("se_broken.mp3"), 0);
    ASSERT_EQ(log.lines().size(), 5u);
    EXPECT_EQ(log.lines()[3], log.lines()[0]); // the mixer's reason, from the preloading thread too
    EXPECT_EQ(log.lines()[4], log.lines()[0]);
    // The engine is a local, so it is destroyed when this body ends, perhaps with this preload
    // still running, and before TearDown deletes the folder.
    audio->preloadEffect("bgm_game.mp3");
}

// The limiter on buffers of a mix made with its headroom: quiet sound comes out at its level,
// peaks of several sources together stay under the ceiling, and the gain recovers after them.
TEST(PeakLimiter, BringsTheMixBackToLevelAndHoldsPeaksUnderTheCeiling) {
    const int rate = 44100;
    PeakLimiter limiter(rate, 2);
    // Turns a level into the sample a mix with headroom would hold. The result fits int16_t only
    // while level * kHeadroom is at most 1.
    auto mixed = [](float level) { return static_cast<int16_t>(std::lround(level * PeakLimiter::kHeadroom * 32767)); };
    // Sends one stereo buffer through the limiter and returns the result. i / 2 is the frame
    // number, so both channels share a value and the sign flips with each frame: the first sample
    // is negative, and the last is positive for an even number of frames. The limiter is captured
    // by reference, so its gain carries over from one run to the next.
    auto run = [&](float level, int frames) {
        std::vector<int16_t> buffer(static_cast<size_t>(frames) * 2);
        for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<int16_t>((i / 2) % 2 ? mixed(level) : -mixed(level));
        limiter.process(buffer.data(), buffer.size());
        return buffer;
    };
    std::vector<int16_t> quiet = run(0.5f, 1000);
    EXPECT_NEAR(quiet.back(), 0.5f * 32767, 4) << "a source alone at half volume plays at half volume";
    EXPECT_FLOAT_EQ(limiter.gain(), 1);

    // Three sources at full scale at once: three times what a sample can hold.
    std::vector<int16_t> loud = run(3, 2000);
    const int ceiling = static_cast<int>(PeakLimiter::kCeiling * 32768);
    EXPECT_LE(*std::max_element(loud.begin(), loud.end()), ceiling);
    EXPECT_GE(*std::min_element(loud.begin(), loud.end()), -ceiling);
    // This is the first sample after the quiet buffer, so the gain has to drop at once, with no
    // overshoot. It is negative, hence the abs.
    EXPECT_GE(std::abs(loud.front()), ceiling - 1) << "the peak is held at the ceiling, not below it";

    run(0.5f, rate / 2);
    EXPECT_GT(limiter.gain(), 0.99f) << "half a second later the quiet sound is back at its level";
}

// The whole mixer through SDL's disk driver: music and five effects, every one at full scale,
// played together leave no sample at full scale in what reaches the device.
TEST_F(Audio, OverlappingSoundsAtFullScaleNeverClip) {
    // The sign holds for 25 samples, so a period is 50 samples, or 441 Hz at 22050 Hz. Two such
    // sounds in phase already exceed 16 bits.
    auto fullScale = [](int i) { return (i / 25) % 2 ? 32767 : -32767; }; // a square wave
    const char* effects[] = {"se_drum.mp3", "se_drum2.mp3", "se_thunder.mp3", "se_slap.mp3", "se_win.mp3"};
    std::ofstream(dir / "sounds" / "bgm_loud.mp3", std::ios::binary) << wavBytes(22050, fullScale);
    for (const char* name : effects)
        std::ofstream(dir / "sounds" / name, std::ios::binary) << wavBytes(22050, fullScale);
    const std::string out = (dir / "mix.raw").string();
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    auto audio = SdlAudio::create();
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    if (!audio) GTEST_SKIP() << "no disk audio driver here";
    audio->playBackgroundMusic("bgm_loud.mp3", true);
    for (const char* name : effects) EXPECT_GT(audio->playEffect(name), 0);
    // This stays within the one second that each sound lasts, 22050 samples, so none runs out
    // before the device is closed.
    std::this_thread::sleep_for(std::chrono::milliseconds(800)); // the disk driver writes in real time
    // Closing the device ends the writing, so the file is complete before it is read below.
    audio.reset();

    std::ifstream file(out, std::ios::binary);
    std::vector<int16_t> samples;
    int16_t s = 0;
    while (file.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
    ASSERT_GT(samples.size(), 44100u) << "at least half a second of sound";
    int atFullScale = 0, loudest = 0;
    for (int16_t v : samples) {
        atFullScale += (v >= 32767 || v <= -32767);
        loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    }
    EXPECT_EQ(atFullScale, 0);
    // Checks the other direction: a mix that is merely too quiet would also have no sample at full
    // scale, so the loudest one must reach at least 26214.
    EXPECT_GT(loudest, 0.8 * 32767) << "the mix is brought back to its level";
}
