#pragma once
// A host that only remembers what it was asked, in order: the default host, and the one tests
// inspect. It remembers the latest calls only, so a long simulation does not grow with them.
#include <string>
#include <vector>

#include "platform/host.h"

namespace yume {

struct HostCall {
    // The operation's name as the game calls it ("postHighScore", "vibe", ...).
    std::string method;
    // Its arguments in order; numbers in decimal.
    std::vector<std::string> args;

    bool operator==(const HostCall&) const = default;
};

class RecordingHost : public Host {
  public:
    // Installs a fresh recording host and returns it.
    static RecordingHost& installNew();

    void rateAndReviewApp(const std::string& storeUrl) override;
    void postToTwitter(const std::string& text, const std::string& imagePath) override;
    void postHighScore(int board, int score) override;
    void openRanking() override;
    void vibe() override;
    void standBy() override;

    // At least this many of the latest calls are kept, at most twice as many.
    static constexpr size_t kKeptCalls = 512;

    // The calls kept, oldest first.
    const std::vector<HostCall>& calls() const { return _calls; }
    int count(const std::string& method) const;
    void clear() { _calls.clear(); }

  private:
    void record(HostCall call);

    std::vector<HostCall> _calls;
};

} // namespace yume
