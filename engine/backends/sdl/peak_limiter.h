#pragma once
// The mixer's last stage. Music and effects are mixed with headroom (each at a quarter of its
// level), so the drum, the thunder and the music together do not clip while they are summed; the
// limiter then brings the mix back to its level and holds every peak under the ceiling, lowering
// the gain at once on a peak and letting it recover smoothly, so nothing reaches full scale.
#include <cstddef>
#include <cstdint>

namespace yume {

class PeakLimiter {
public:
    // Each source is mixed at this fraction of its volume; the limiter's gain makes up for it.
    static constexpr float kHeadroom = 0.25f;
    // The loudest a sample may come out, as a fraction of full scale (about -1 dBFS).
    static constexpr float kCeiling = 0.89f;
    // How long the gain takes to recover most (1 − 1/e) of the way after a peak.
    static constexpr float kReleaseSeconds = 0.1f;

    PeakLimiter(int sampleRate, int channels);

    // Interleaved 16-bit samples in place; `count` samples in all, whole frames.
    void process(int16_t* samples, size_t count);
    // The gain applied on top of the make-up gain, 0..1: below 1 while a peak is held down.
    float gain() const { return _gain; }

private:
    int _channels;
    float _release; // per frame: how much of the distance to the wanted gain remains
    float _gain = 1;
};

} // namespace yume
