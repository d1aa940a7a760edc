#include "platform/recording_host.h"

#include <algorithm>

namespace yume {

RecordingHost& RecordingHost::installNew() {
    auto host = std::make_unique<RecordingHost>();
    RecordingHost& ref = *host;
    Host::install(std::move(host));
    return ref;
}

void RecordingHost::rateAndReviewApp(const std::string& storeUrl) {
    _calls.push_back({"rateAndReviewApp", {storeUrl}});
}

void RecordingHost::postToTwitter(const std::string& text, const std::string& imagePath) {
    _calls.push_back({"postToTwitter", {text, imagePath}});
}

void RecordingHost::postHighScore(int board, int score) {
    _calls.push_back({"postHighScore", {std::to_string(board), std::to_string(score)}});
}

void RecordingHost::openRanking() {
    _calls.push_back({"openRanking", {}});
}
void RecordingHost::vibe() {
    _calls.push_back({"vibe", {}});
}
void RecordingHost::standBy() {
    _calls.push_back({"standBy", {}});
}

int RecordingHost::count(const std::string& method) const {
    return static_cast<int>(
        std::count_if(_calls.begin(), _calls.end(), [&](const HostCall& c) { return c.method == method; }));
}

} // namespace yume
