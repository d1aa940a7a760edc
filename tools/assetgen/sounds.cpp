/*
 * Builds sounds in memory by adding tones and low-passed noise into one buffer of doubles, then
 * converts the buffer to WAV bytes. synthesize finds the recipe by name, runs its function to fill
 * a Track, and calls wav() on the result. Generators add to what the buffer already holds, so they
 * may overlap, and their gains matter only relative to one another because wav() scales the whole
 * track to a set peak. Looping pieces go through melody, which turns scale degrees into
 * frequencies on a half-beat grid.
 */
#include "tools/assetgen/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen {

namespace {

constexpr double kTau = 6.283185307179586;

class Track {
  public:
    explicit Track(double seconds) : _s(static_cast<size_t>(seconds * kSampleRate), 0.0) {}
    size_t size() const { return _s.size(); }
    double& operator[](size_t i) { return _s[i]; }
    const std::vector<double>& samples() const { return _s; }

    // A tone gliding from f0 to f1 with a quick attack and an exponential decay; `harmonics` adds
    // the 2nd and 3rd partials for a brighter, bell-like sound.
    void tone(double at, double length, double f0, double f1, double gain, double decay,
              double harmonics = 0) {
        double phase = 0;
        forSpan(at, length, [&](size_t i, double t) {
            double f = f0 + (f1 - f0) * (t / length);
            // The phase is summed sample by sample because the frequency changes. Using sin(kTau *
            // f * t) instead would glide twice as far: 700 to 480 Hz would end near 260 Hz.
            phase += kTau * f / kSampleRate;
            // A 5 ms linear attack and a closing fade avoid clicks at the two ends; the decay is a
            // rate per second. A decay of 7 leaves about half the level after 0.1 s, as exp(-0.7)
            // is 0.497.
            double env = std::min(1.0, t / 0.005) * std::exp(-decay * t) * fadeOut(t, length);
            double v = std::sin(phase) + harmonics * (0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase));
            _s[i] += gain * env * v;
        });
    }

    // Noise through a one-pole low-pass; `rise` seconds to full level, then an exponential decay.
    void noise(double at, double length, double gain, double cutoff, double decay, double rise,
               uint32_t seed) {
        Lcg rng(seed);
        // k is the share of the gap to the new random value that the filter closes per sample. A
        // cutoff of 900 Hz gives 1 - exp(-0.256), about 0.23; 6000 Hz gives about 0.82, so far
        // more treble passes.
        double low = 0, k = 1 - std::exp(-kTau * cutoff / kSampleRate);
        forSpan(at, length, [&](size_t i, double t) {
            low += k * (rng.range(-1, 1) - low);
            // The 1 ms floor keeps a zero rise from dividing by zero, and the decay starts
            // counting only once the rise is over.
            double env = std::min(1.0, t / std::max(rise, 0.001)) *
                         std::exp(-decay * std::max(0.0, t - rise)) * fadeOut(t, length);
            _s[i] += gain * env * low;
        });
    }

    // A drum: a falling sine and a short thud of noise.
    void drum(double at, double pitch, double gain) {
        tone(at, 0.6, pitch * 1.6, pitch, gain, 7);
        // The seed comes from pitch and start time, so two hits in one track get different noise:
        // 75 at 0 s gives 750, 60 at 0.3 s gives 900.
        noise(at, 0.15, gain * 0.6, 900, 30, 0.001, static_cast<uint32_t>(pitch * 10 + at * 1000));
    }

    // The samples as 16-bit WAV bytes, scaled so the loudest sample is at 80 %.
    std::string wav() const {
        // Not zero, so that a silent track does not divide by zero below.
        double peak = 1e-9;
        for (double v : _s)
            peak = std::max(peak, std::fabs(v));
        std::string bytes;
        auto put32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        auto put16 = [&](uint16_t v) {
            bytes += static_cast<char>(v & 0xFF);
            bytes += static_cast<char>(v >> 8);
        };
        uint32_t dataBytes = static_cast<uint32_t>(_s.size() * 2);
        bytes += "RIFF";
        // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format
        // chunk, 8 for the data chunk header, then the samples.
        put32(36 + dataBytes);
        bytes += "WAVEfmt ";
        put32(16);
        put16(1); // PCM
        put16(1); // mono
        put32(kSampleRate);
        put32(kSampleRate * 2);
        put16(2);
        put16(16);
        bytes += "data";
        put32(dataBytes);
        // v / peak stays within -1 to 1, so the result lies within ±26214 and the cast to int16_t
        // cannot overflow.
        for (double v : _s)
            put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v / peak * 0.8 * 32767))));
        return bytes;
    }

  private:
    static double fadeOut(double t, double length) { return std::clamp((length - t) / 0.01, 0.0, 1.0); }

    // Calls f with the buffer index and the seconds since the span began. The end is clipped to
    // the buffer, and a start beyond it runs no iterations; `at` must not be negative, since it is
    // cast to an unsigned type.
    template <class F> void forSpan(double at, double length, F f) {
        size_t start = static_cast<size_t>(at * kSampleRate);
        size_t end = std::min(_s.size(), start + static_cast<size_t>(length * kSampleRate));
        for (size_t i = start; i < end; ++i)
            f(i, static_cast<double>(i - start) / kSampleRate);
    }

    std::vector<double> _s;
};

double note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A loop of `bars` bars of four beats: a melody over the scale degrees given, a bass on each bar's
// first beat, and a soft drum; it ends on silence so it repeats without a click.
Track melody(const std::vector<int>& scale, const std::vector<int>& tune, int bpm, int bars,
             double brightness, int transpose, bool drums) {
    double beat = 60.0 / bpm;
    int beats = bars * 4;
    Track t(beats * beat);
    // Two slots per beat, with the tune repeated as needed: 4 bars make 32 slots, so a 16-entry
    // tune plays twice. For a silent ending the last slot must be a rest; the note before it
    // starts one beat from the end and lasts 0.95 beat. Neither tune nor scale may be empty.
    for (int b = 0; b < beats * 2; ++b) {
        int degree = tune[static_cast<size_t>(b) % tune.size()];
        if (degree < 0) continue; // a rest
        // Degrees past the end of the scale wrap into the next octave: degree 6 of a five-note
        // scale is index 1 plus 12, so in kYo -5 becomes 7 semitones.
        int semis = scale[static_cast<size_t>(degree) % scale.size()] +
                    12 * (degree / static_cast<int>(scale.size())) + transpose;
        double f = note(semis);
        t.tone(b * beat / 2, beat * 0.95, f, f, 0.35, 3.5, brightness);
    }
    for (int bar = 0; bar < bars; ++bar) {
        double f = note(scale[static_cast<size_t>(bar * 3) % scale.size()] + transpose - 24);
        t.tone(bar * 4 * beat, beat * 3.8, f, f, 0.3, 0.8);
        if (drums) {
            t.drum(bar * 4 * beat, 70, 0.25);
            t.drum((bar * 4 + 2) * beat, 90, 0.15);
        }
    }
    return t;
}

// Scale degrees in semitones from A4: a Japanese pentatonic (yo) and a darker minor (in) scale.
const std::vector<int> kYo = {-7, -5, -2, 0, 2};
const std::vector<int> kIn = {-7, -6, -2, 0, 1};

const std::pair<std::string_view, std::function<Track()>> kRecipes[] = {
    {"tap",
     [] {
         Track t(0.08);
         t.tone(0, 0.08, 1500, 1400, 0.6, 40, 0.3);
         return t;
     }},
    {"tsutsumi",
     [] {
         Track t(0.16);
         t.tone(0, 0.16, 700, 480, 0.6, 18);
         return t;
     }},
    {"kubaru",
     [] {
         Track t(0.7);
         for (int i = 0; i < 8; ++i)
             t.noise(i * 0.08, 0.06, 0.7, 3500, 60, 0.002, 11u + i);
         return t;
     }},
    {"syu",
     [] {
         Track t(0.28);
         t.noise(0, 0.28, 0.8, 2500, 14, 0.1, 21);
         return t;
     }},
    {"taiko",
     [] {
         Track t(0.7);
         t.drum(0, 70, 1.0);
         return t;
     }},
    {"taiko2",
     [] {
         Track t(1.0);
         t.drum(0, 75, 1.0);
         t.drum(0.3, 60, 1.0);
         return t;
     }},
    {"throw",
     [] {
         Track t(0.12);
         t.noise(0, 0.12, 0.8, 5000, 35, 0.01, 31);
         return t;
     }},
    {"slap",
     [] {
         Track t(0.15);
         t.noise(0, 0.1, 0.9, 4000, 45, 0.001, 41);
         t.tone(0, 0.15, 240, 160, 0.5, 30);
         return t;
     }},
    {"slap2",
     [] {
         Track t(0.5);
         t.noise(0, 0.12, 1.0, 6000, 35, 0.001, 51);
         t.tone(0, 0.2, 200, 120, 0.7, 20);
         t.tone(0.02, 0.45, 880, 880, 0.3, 8, 0.5);
         return t;
     }},
    {"koikoi",
     [] {
         Track t(0.6);
         const double notes[] = {523.25, 659.25, 783.99, 1046.5};
         // Later notes are shortened by their delay, so all four run until 0.6 s.
         for (int i = 0; i < 4; ++i)
             t.tone(i * 0.09, 0.6 - i * 0.09, notes[i], notes[i], 0.4, 6, 0.4);
         return t;
     }},
    {"kaminari",
     [] {
         Track t(1.6);
         t.noise(0, 1.6, 1.0, 300, 2.5, 0.05, 61);
         t.noise(0, 0.25, 0.7, 6000, 20, 0.001, 62);
         return t;
     }},
    {"method",
     [] {
         Track t(1.3);
         const double chord[] = {392.0, 493.88, 587.33, 783.99};
         for (int i = 0; i < 4; ++i)
             t.tone(i * 0.05, 1.25 - i * 0.05, chord[i] * 0.98, chord[i], 0.3, 2.5, 0.6);
         t.drum(0, 65, 0.6);
         return t;
     }},
    {"yaku",
     [] {
         Track t(0.7);
         t.tone(0, 0.7, 783.99, 783.99, 0.5, 6, 0.5);
         t.tone(0.12, 0.58, 1174.66, 1174.66, 0.5, 6, 0.5);
         return t;
     }},
    {"yaku2",
     [] {
         Track t(0.8);
         t.tone(0, 0.8, 587.33, 587.33, 0.5, 5, 0.6);
         t.tone(0.15, 0.65, 880.0, 880.0, 0.5, 5, 0.6);
         t.drum(0, 80, 0.4);
         return t;
     }},
    {"counter",
     [] {
         Track t(0.03);
         t.tone(0, 0.03, 2500, 2500, 0.5, 90);
         return t;
     }},
    {"result",
     [] {
         Track t(1.6);
         t.tone(0, 1.6, 150, 148, 0.6, 2, 0.8);
         t.tone(0, 1.6, 377, 375, 0.25, 3);
         return t;
     }},
    {"win",
     [] {
         Track t(1.0);
         const double notes[] = {523.25, 659.25, 783.99, 1046.5, 1318.5};
         for (int i = 0; i < 5; ++i)
             t.tone(i * 0.1, 1.0 - i * 0.1, notes[i], notes[i], 0.35, 4, 0.5);
         return t;
     }},
    {"fusuma_open",
     [] {
         Track t(0.35);
         t.noise(0, 0.35, 0.8, 1200, 8, 0.12, 71);
         return t;
     }},
    {"fusuma_close",
     [] {
         Track t(0.4);
         t.noise(0, 0.3, 0.8, 1000, 8, 0.1, 81);
         // The thud begins 20 ms before the sliding noise ends, so the two join without a gap.
         t.tone(0.28, 0.12, 140, 90, 0.8, 25);
         return t;
     }},
    {"bgm_title",
     [] {
         return melody(kYo, {2, 3, 4, 3, 2, 1, 2, -1, 4, 5, 6, 5, 4, 3, 2, -1}, 96, 4, 0.3, 0, false);
     }},
    {"bgm_game_0",
     [] {
         return melody(kYo, {0, 2, 3, 2, 4, 3, 2, 1, 0, 1, 2, 4, 3, 2, 0, -1}, 112, 4, 0.5, 0, true);
     }},
    {"bgm_game_1",
     [] {
         return melody(kYo, {4, 3, 2, 3, 4, 6, 5, 4, 3, 2, 1, 2, 3, 1, 0, -1}, 120, 4, 0.5, 2, true);
     }},
    {"bgm_result",
     [] {
         return melody(kYo, {3, 4, 5, 7, 6, 5, 4, 5, 6, 7, 8, 7, 6, 5, 4, -1}, 126, 4, 0.7, 3, true);
     }},
    {"bgm_lose",
     [] {
         // Three bars are 24 slots, so the tune plays one and a half times and stops on the rest
         // at index 7.
         return melody(kIn, {4, 3, 2, 1, 2, 1, 0, -1, 3, 2, 1, 0, 1, 0, -1, -1}, 72, 3, 0.2, -2, false);
     }},
    {"bgm_ending",
     [] {
         return melody(kYo, {0, 1, 2, 4, 3, 2, 1, 2, 4, 5, 4, 3, 2, 1, 0, -1}, 80, 4, 0.4, -3, false);
     }},
};

} // namespace

std::optional<std::string> synthesize(std::string_view recipe) {
    for (auto& [name, make] : kRecipes)
        if (name == recipe) return make().wav();
    return std::nullopt;
}

} // namespace assetgen
