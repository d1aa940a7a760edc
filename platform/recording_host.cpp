/*
 * Turns the operations it overrides into HostCall entries, a name with its arguments as text, and
 * appends them through record() to one bounded vector. calls() and count() read that vector, so
 * they see the recent past only.
 */
#include "platform/recording_host.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace yume {

RecordingHost& RecordingHost::installNew() {
    auto host = std::make_unique<RecordingHost>();
    // Taken before the move empties the pointer; it is valid only as long as the installed host
    // lives.
    RecordingHost& ref = *host;
    Host::install(std::move(host));
    return ref;
}

void RecordingHost::rateAndReviewApp(const std::string& storeUrl) {
    record({"rateAndReviewApp", {storeUrl}});
}

void RecordingHost::postToTwitter(const std::string& text, const std::string& imagePath) {
    record({"postToTwitter", {text, imagePath}});
}

void RecordingHost::postHighScore(int board, int score) {
    record({"postHighScore", {std::to_string(board), std::to_string(score)}});
}

void RecordingHost::openRanking() {
    record({"openRanking", {}});
}
void RecordingHost::vibe() {
    record({"vibe", {}});
}
void RecordingHost::standBy() {
    record({"standBy", {}});
}

// With 1024 calls kept, the oldest 512 are erased before the new one is added, leaving 513.
// Erasing and growing both invalidate references into calls().
void RecordingHost::record(HostCall call) {
    // The older half goes at once when the record is full, so a call costs the same on average
    // however long the run.
    if (_calls.size() >= 2 * kKeptCalls)
        _calls.erase(_calls.begin(), _calls.begin() + static_cast<std::ptrdiff_t>(_calls.size() - kKeptCalls));
    _calls.push_back(std::move(call));
}

int RecordingHost::count(const std::string& method) const {
    return static_cast<int>(
        std::count_if(_calls.begin(), _calls.end(), [&](const HostCall& c) { return c.method == method; }));
}

} // namespace yume
