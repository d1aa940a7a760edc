/*
 * Amplifies interleaved 16-bit audio by 1 / kHeadroom, cutting the gain at once when a peak would
 * pass kCeiling and letting it recover gradually. One gain serves all channels of a frame, which
 * keeps their balance, and it carries over between calls.
 */
#include "engine/backends/sdl/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace yume {

namespace {
constexpr float kFullScale = 32768.0f;
}

// _release is applied once per frame: after kReleaseSeconds the distance to the wanted gain has
// shrunk to 1/e.
PeakLimiter::PeakLimiter(int sampleRate, int channels)
    : _channels(std::max(1, channels)),
      _release(std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(1, sampleRate))))) {}

void PeakLimiter::process(int16_t* samples, size_t count) {
    constexpr float makeUp = 1.0f / kHeadroom;
    const size_t channels = static_cast<size_t>(_channels);
    for (size_t frame = 0; frame + channels <= count; frame += channels) {
        float peak = 0;
        for (size_t c = 0; c < channels; ++c)
            peak = std::max(peak, std::fabs(static_cast<float>(samples[frame + c])) * makeUp / kFullScale);
        const float wanted = peak > kCeiling ? kCeiling / peak : 1.0f;
        // Down at once, so no sample passes the ceiling; back up from below, so none overshoots.
        _gain = wanted < _gain ? wanted : wanted - (wanted - _gain) * _release;
        const float scale = makeUp * _gain;
        for (size_t c = 0; c < channels; ++c) {
            const float out = std::round(static_cast<float>(samples[frame + c]) * scale);
            samples[frame + c] = static_cast<int16_t>(std::clamp(out, -kCeiling * kFullScale, kCeiling * kFullScale));
        }
    }
}

} // namespace yume
